// pokuro by touch: the arrows and Space a tap stands for from where the
// cursor is, and the Esc menu's keys read off the screen the game drew.
#include "board.h"
#include "game.h"
#include "game_touch.h"
#include "machine_testing.h"
#include "text.h"
#include "tileset.h"
#include "touch_prompts.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Keys = std::vector<std::string>;

Keys touch_keys_of(const Touch& touch)
{
    const char* keys[TOUCH_MAX_KEYS];
    int16_t count = GAME_TOUCH.keys(touch, keys);
    return Keys(keys, keys + count);
}

Keys times(int count, const char* key)
{
    return Keys(count, key);
}

Keys operator+(Keys first, const Keys& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The middle of a cell, in screen pixels.
int16_t cell_middle(int16_t place)
{
    return static_cast<int16_t>(16 + 16 * place + 8);
}

}  // namespace

TEST(PokuroTouch, ATapBringsTheCursorTheShorterWayRoundOrTakesTheGroupUnderIt)
{
    std::memset(tile_board.cells, 0, sizeof tile_board.cells);
    const struct {
        int16_t column, row;  // the cursor
        int16_t x, y;         // the tap
        Keys keys;
    } CASES[] = {
        {0, 0, 16, 16, {"space"}},  // the cursor's own cell, at its corner
        {7, 4, cell_middle(7), cell_middle(4), {"space"}},
        {0, 0, 16 + 16 * 3 + 15, 16, times(3, "right")},
        {5, 5, cell_middle(4), cell_middle(5), {"left"}},
        {5, 5, cell_middle(5), cell_middle(3), times(2, "up")},
        {0, 0, cell_middle(19), cell_middle(11), Keys{"left", "up"}},  // round the edges
        {19, 11, cell_middle(0), cell_middle(0), Keys{"right", "down"}},
        {0, 0, cell_middle(10), cell_middle(6), times(10, "right") + times(6, "down")},
        {3, 3, 15, 100, {}},   // left of the board
        {3, 3, 336, 100, {}},  // right of it, on the counters
        {3, 3, 100, 15, {}},   // above it
        {3, 3, 100, 208, {}},  // below it
    };
    for (const auto& c : CASES) {
        cursor_column = c.column;
        cursor_row = c.row;
        EXPECT_EQ(touch_keys_of({c.x, c.y, 0, 0, false}), c.keys) << c.x << "," << c.y;
    }
}

TEST(PokuroTouch, ATapOnAnyTileOfTheCursorsGroupTakesItAndLeavesTheBoardAsItWas)
{
    // Kind 1 at (2..4, 5) and (4, 6), a group; kind 1 at (6, 5) apart; kind 2 at (5, 5).
    std::memset(tile_board.cells, 0, sizeof tile_board.cells);
    for (int16_t column : {2, 3, 4, 6})
        board_cell(column, 5) = 1;
    board_cell(4, 6) = 1;
    board_cell(5, 5) = 2;
    const Board before = tile_board;
    removed_count = 7;
    cursor_column = 2;
    cursor_row = 5;
    EXPECT_EQ(touch_keys_of({cell_middle(4), cell_middle(6), 0, 0, false}), Keys{"space"});
    EXPECT_EQ(touch_keys_of({cell_middle(3), cell_middle(5), 0, 0, false}), Keys{"space"});
    EXPECT_EQ(touch_keys_of({cell_middle(6), cell_middle(5), 0, 0, false}), times(4, "right"));
    EXPECT_EQ(touch_keys_of({cell_middle(5), cell_middle(5), 0, 0, false}), times(3, "right"));
    EXPECT_EQ(touch_keys_of({cell_middle(2), cell_middle(4), 0, 0, false}), Keys{"up"});
    EXPECT_EQ(std::memcmp(tile_board.cells, before.cells, sizeof before.cells), 0);
    EXPECT_EQ(removed_count, 7);
    // A lone tile under the cursor: only a tap on it is Space.
    cursor_column = 5;
    EXPECT_EQ(touch_keys_of({cell_middle(5), cell_middle(5), 0, 0, false}), Keys{"space"});
    EXPECT_EQ(touch_keys_of({cell_middle(4), cell_middle(5), 0, 0, false}), Keys{"left"});
}

TEST(PokuroTouch, ASwipeStandsForNoKey)
{
    cursor_column = 0;
    cursor_row = 0;
    EXPECT_EQ(touch_keys_of({cell_middle(0), cell_middle(0), 40, 0, true}), Keys{});
}

namespace {

uint64_t fake_ns = 0;
std::vector<Keys> prompt_keys_seen;  // at each wait for a key, the prompts' keys up
std::vector<Keys> tap_keys_seen;     // and what a tap on the cursor stood for then

uint64_t fake_now()
{
    return fake_ns;
}

void fake_wait(uint64_t deadline)
{
    fake_ns = deadline > fake_ns ? deadline : fake_ns + 1;
}

// The player at each wait: Esc on the board, then Q once the menu is up.
void player_looks()
{
    const TouchPrompt* up[8];
    int32_t count = touch_prompts_up(GAME_TOUCH, machine_screen(), up, 8);
    Keys keys;
    for (int32_t i = 0; i < count; ++i)
        keys.push_back(up[i]->key);
    prompt_keys_seen.push_back(keys);
    const char* tap[TOUCH_MAX_KEYS];
    Touch on_cursor = {cell_middle(cursor_column), cell_middle(cursor_row), 0, 0, false};
    int16_t tapped = touch_keys(GAME_TOUCH, machine_screen(), on_cursor, tap);
    tap_keys_seen.push_back(Keys(tap, tap + tapped));
    machine_test_post_key(count ? 0x1071 : 0x011B);
}

}  // namespace

TEST(PokuroTouch, TheMenusKeysAreOfferedWhileItIsUpAndATapThenGivesNone)
{
    machine_test_reset();
    tileset_free(game_tiles);
    ASSERT_EQ(tileset_init(game_tiles, 16, 16, 5), 1);
    for (int32_t i = 0; i < 5 * 16 * 4; ++i)
        game_tiles.data[i] = uint8_t(i * 7 + 1);
    ASSERT_EQ(font_init(8, 16), 3);
    prompt_keys_seen.clear();
    tap_keys_seen.clear();
    machine_test_fake_pace(6000, fake_now, player_looks, fake_wait);
    EXPECT_EQ(play_game(), 0);
    machine_test_reset();
    EXPECT_EQ(prompt_keys_seen, (std::vector<Keys>{{}, {"q", "s", "esc"}}));
    EXPECT_EQ(tap_keys_seen, (std::vector<Keys>{{"space"}, {}}));
}

namespace {

// At the first wait, a board of one pair under the cursor and Space; then
// at each wait, the prompts' keys up, answered by S.
void player_ends_the_game()
{
    const TouchPrompt* up[8];
    int32_t count = touch_prompts_up(GAME_TOUCH, machine_screen(), up, 8);
    Keys keys;
    for (int32_t i = 0; i < count; ++i)
        keys.push_back(up[i]->key);
    prompt_keys_seen.push_back(keys);
    if (prompt_keys_seen.size() == 1) {
        std::memset(tile_board.cells, 0, sizeof tile_board.cells);
        board_cell(0, 0) = 1;
        board_cell(1, 0) = 1;
        draw_board();
        toggle_cursor(cursor_column, cursor_row);
    }
    machine_test_post_key(count ? 0x1F73 : 0x3920);
}

}  // namespace

TEST(PokuroTouch, GameOverOffersSAndQ)
{
    machine_test_reset();
    tileset_free(game_tiles);
    ASSERT_EQ(tileset_init(game_tiles, 16, 16, 5), 1);
    for (int32_t i = 0; i < 5 * 16 * 4; ++i)
        game_tiles.data[i] = uint8_t(i * 7 + 1);
    ASSERT_EQ(font_init(8, 16), 3);
    prompt_keys_seen.clear();
    int16_t kept_score = hi_score, kept_rest = hi_rest;
    hi_score = 1;  // no record, so no score file is written
    hi_rest = 0;
    machine_test_fake_pace(6000, fake_now, player_ends_the_game, fake_wait);
    EXPECT_EQ(play_game(), 1);
    machine_test_reset();
    hi_score = kept_score;
    hi_rest = kept_rest;
    EXPECT_EQ(prompt_keys_seen, (std::vector<Keys>{{}, {"s", "q"}}));
}
