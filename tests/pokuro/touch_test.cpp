// pokuro by touch: the arrows and Space a tap stands for from where the
// cursor is, and the Esc menu's keys read off the screen the game drew.
#include "board.h"
#include "game.h"
#include "text.h"
#include "tileset.h"
#include "touch_testing.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Keys = TouchKeys;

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

std::vector<Keys> prompt_keys_seen;  // at each wait for a key, the prompts' keys up
std::vector<Keys> tap_keys_seen;     // and what a tap on the cursor stood for then

// The player at each wait: Esc on the board, then Q once the menu is up.
void player_looks()
{
    Keys keys = prompt_keys_up();
    prompt_keys_seen.push_back(keys);
    const char* tap[TOUCH_MAX_KEYS];
    Touch on_cursor = {cell_middle(cursor_column), cell_middle(cursor_row), 0, 0, false};
    int16_t tapped = touch_keys(GAME_TOUCH, machine_screen(), on_cursor, tap);
    tap_keys_seen.push_back(Keys(tap, tap + tapped));
    machine_test_post_key(!keys.empty() ? 0x1071 : 0x011B);
}

// A game to play by player: tiles of five kinds, the machine's font, the
// keys seen so far forgotten.
void start_playing(void (*player)())
{
    machine_test_reset();
    tileset_free(game_tiles);
    ASSERT_EQ(tileset_init(game_tiles, 16, 16, 5), 1);
    for (int32_t i = 0; i < 5 * 16 * 4; ++i)
        game_tiles.data[i] = uint8_t(i * 7 + 1);
    ASSERT_EQ(font_init(8, 16), 3);
    prompt_keys_seen.clear();
    tap_keys_seen.clear();
    touch_test_pace(player);
}

}  // namespace

TEST(PokuroTouch, TheMenusKeysAreOfferedWhileItIsUpAndATapThenGivesNone)
{
    start_playing(player_looks);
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
    Keys keys = prompt_keys_up();
    prompt_keys_seen.push_back(keys);
    if (prompt_keys_seen.size() == 1) {
        std::memset(tile_board.cells, 0, sizeof tile_board.cells);
        board_cell(0, 0) = 1;
        board_cell(1, 0) = 1;
        draw_board();
        toggle_cursor(cursor_column, cursor_row);
    }
    machine_test_post_key(!keys.empty() ? 0x1F73 : 0x3920);
}

}  // namespace

TEST(PokuroTouch, GameOverOffersSAndQ)
{
    int16_t kept_score = hi_score, kept_rest = hi_rest;
    hi_score = 1;  // no record, so no score file is written
    hi_rest = 0;
    start_playing(player_ends_the_game);
    EXPECT_EQ(play_game(), 1);
    machine_test_reset();
    hi_score = kept_score;
    hi_rest = kept_rest;
    EXPECT_EQ(prompt_keys_seen, (std::vector<Keys>{{}, {"s", "q"}}));
}
