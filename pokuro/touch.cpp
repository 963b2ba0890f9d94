// pokuro by touch: a tap on a tile brings the cursor there by the arrows,
// and a tap on the group under the cursor takes it away.
#include "game_touch.h"

#include "board.h"
#include "game.h"

static const TouchPrompt PROMPTS[] = {
    {TEXT_QUIT, MESSAGE_X, PROMPT_TOP_Y, "q"},  // the Esc menu
    {TEXT_RESTART, MESSAGE_X, PROMPT_MIDDLE_Y, "s"},
    {TEXT_CARRY_ON, MESSAGE_X, PROMPT_BOTTOM_Y, "esc"},
    {TEXT_START_AGAIN, MESSAGE_X, PROMPT_MIDDLE_Y, "s"},  // game over
    {TEXT_QUIT, MESSAGE_X, PROMPT_BOTTOM_Y, "q"},
    {nullptr, 0, 0, nullptr},
};

// The cursor goes round the board's edges: the shorter way from one place to another.
static int16_t shortest_step(int16_t from, int16_t to, int16_t size)
{
    int16_t step = static_cast<int16_t>(to - from);
    if (step > size / 2)
        step = static_cast<int16_t>(step - size);
    if (step < -size / 2)
        step = static_cast<int16_t>(step + size);
    return step;
}

static int16_t add_steps(int16_t step, const char* less, const char* more, const char** keys,
                         int16_t count)
{
    for (; step < 0; ++step)
        keys[count++] = less;
    for (; step > 0; --step)
        keys[count++] = more;
    return count;
}

// Whether the tile is of the group under the cursor (or, when there is no
// group, is the cursor's own): by the rules' own removal, undone at once, so
// that a group is what the game takes away and nothing else.
static bool under_cursor(int16_t column, int16_t row)
{
    if (!is_group(cursor_column, cursor_row))
        return column == cursor_column && row == cursor_row;
    const Board kept = tile_board;
    const int16_t kept_removed = removed_count;
    remove_group(cursor_column, cursor_row);
    bool taken = board_cell(column, row) == 0 && kept.cells[row + BOARD_ROWS * column] != 0;
    tile_board = kept;
    removed_count = kept_removed;
    return taken;
}

static int16_t tap_keys(int16_t x, int16_t y, const char** keys)
{
    if (x < BOARD_LEFT || y < BOARD_TOP)
        return 0;
    int16_t column = static_cast<int16_t>((x - BOARD_LEFT) / CELL_SIZE);
    int16_t row = static_cast<int16_t>((y - BOARD_TOP) / CELL_SIZE);
    if (column >= BOARD_COLUMNS || row >= BOARD_ROWS)
        return 0;
    if (under_cursor(column, row)) {
        keys[0] = "space";
        return 1;
    }
    int16_t count =
        add_steps(shortest_step(cursor_column, column, BOARD_COLUMNS), "left", "right", keys, 0);
    return add_steps(shortest_step(cursor_row, row, BOARD_ROWS), "up", "down", keys, count);
}

// A swipe says nothing on a board of tiles.
static int16_t touch_keys(const Touch& touch, const char** keys)
{
    return touch.swipe ? 0 : tap_keys(touch.x, touch.y, keys);
}

// The board and the counters beside it.
const GameTouch GAME_TOUCH = {{BOARD_LEFT - 8, BOARD_TOP - 8, 464, 208}, PROMPTS, touch_keys};
