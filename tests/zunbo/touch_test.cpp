// zunbo by touch: the keys a tap and a swipe stand for, and the keys of the
// Esc menu and of game over read off the screen the game drew.
#include "game.h"
#include "text.h"
#include "touch_testing.h"
#include "well.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Keys = TouchKeys;

}  // namespace

TEST(ZunboTouch, ATapTurnsASwipeShiftsAColumnACellAndASwipeDownDrops)
{
    const struct {
        Touch touch;
        Keys keys;
    } CASES[] = {
        {{100, 100, 0, 0, false}, {"up"}},
        {{100, 100, -10, 2, true}, {"left"}},
        {{100, 100, 24, -3, true}, Keys(2, "right")},
        {{100, 100, 3, 0, true}, {"right"}},           // a short swipe still shifts once
        {{100, 100, -300, 0, true}, Keys(9, "left")},  // never more than the well is wide
        {{100, 100, 5, 30, true}, {"space"}},
        {{100, 100, -5, -30, true}, {}},  // up: nothing
    };
    for (const auto& c : CASES)
        EXPECT_EQ(touch_keys_of(c.touch), c.keys) << c.touch.dx << "," << c.touch.dy;
}

namespace {

std::vector<Keys> prompt_keys_seen;  // at each wait for a key, the prompts' keys up
std::vector<size_t> tap_keys_seen;   // and how many keys a tap stood for then
uint16_t answer = 0;                 // the key the player then gives

void player_looks()
{
    prompt_keys_seen.push_back(prompt_keys_up());
    const char* tap[TOUCH_MAX_KEYS];
    tap_keys_seen.push_back(
        size_t(touch_keys(GAME_TOUCH, machine_screen(), {100, 100, 0, 0, false}, tap)));
    machine_test_post_key(answer);
}

void start_looking(uint16_t key)
{
    machine_test_reset();
    ASSERT_EQ(font_init(8, 16), 3);
    prompt_keys_seen.clear();
    tap_keys_seen.clear();
    answer = key;
    touch_test_pace(player_looks);
}

}  // namespace

TEST(ZunboTouch, TheMenusKeysAreOfferedWhileItIsUpAndGoWithIt)
{
    start_looking(0x011B);  // Esc: carry on
    Game game;
    start_game(game);
    hi_score = 0;
    ASSERT_EQ(landing_step(game), 1);
    const TouchPrompt* up[8];
    EXPECT_EQ(touch_prompts_up(GAME_TOUCH, machine_screen(), up, 8), 0);
    EXPECT_EQ(key_step(game, KEY_ESC), GAME_GOES_ON);
    EXPECT_EQ(touch_prompts_up(GAME_TOUCH, machine_screen(), up, 8), 0);
    machine_test_reset();
    EXPECT_EQ(prompt_keys_seen, (std::vector<Keys>{{"q", "s", "esc"}}));
    EXPECT_EQ(tap_keys_seen, (std::vector<size_t>{0}));
}

TEST(ZunboTouch, GameOverOffersSAndQ)
{
    start_looking(0x1F73);  // s: again
    hi_score = 0;
    EXPECT_EQ(end_game(0), 1);
    machine_test_reset();
    EXPECT_EQ(prompt_keys_seen, (std::vector<Keys>{{"s", "q"}}));
    EXPECT_EQ(tap_keys_seen, (std::vector<size_t>{0}));
}
