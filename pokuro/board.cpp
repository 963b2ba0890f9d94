#include "board.h"

#include <cstdlib>
#include <cstring>

Board tile_board;
int16_t removed_count;
int16_t score;

uint8_t& board_cell(int16_t column, int16_t row)
{
    return tile_board.cells[row + BOARD_ROWS * column];
}

// A draw from 0 to 32767 of the C library's generator.
static int16_t draw_random()
{
    return int16_t(std::rand() % 32768);
}

static void place_tile(uint8_t kind)
{
    for (;;) {
        int16_t column = draw_random() % BOARD_COLUMNS;
        int16_t row = draw_random() % BOARD_ROWS;
        if (board_cell(column, row) == 0) {
            board_cell(column, row) = kind;
            return;
        }
    }
}

void deal_board()
{
    std::memset(tile_board.cells, 0, sizeof tile_board.cells);
    for (uint8_t kind = 1; kind <= TILE_KINDS; ++kind)
        for (int16_t i = 0; i < TILES_PER_KIND; ++i)
            place_tile(kind);
}

int16_t is_group(int16_t column, int16_t row)
{
    uint8_t kind = board_cell(column, row);
    if (kind == 0)
        return 0;
    if (column > 0 && board_cell(column - 1, row) == kind)
        return 1;
    if (column < BOARD_COLUMNS - 1 && board_cell(column + 1, row) == kind)
        return 1;
    if (row > 0 && board_cell(column, row - 1) == kind)
        return 1;
    if (row < BOARD_ROWS - 1 && board_cell(column, row + 1) == kind)
        return 1;
    return 0;
}

void remove_group(int16_t column, int16_t row)
{
    uint8_t kind = board_cell(column, row);
    board_cell(column, row) = 0;
    ++removed_count;
    if (column > 0 && board_cell(column - 1, row) == kind)
        remove_group(column - 1, row);
    if (column < BOARD_COLUMNS - 1 && board_cell(column + 1, row) == kind)
        remove_group(column + 1, row);
    if (row > 0 && board_cell(column, row - 1) == kind)
        remove_group(column, row - 1);
    if (row < BOARD_ROWS - 1 && board_cell(column, row + 1) == kind)
        remove_group(column, row + 1);
}

int16_t tile_at_or_above(int16_t column, int16_t row)
{
    for (int16_t r = row; r >= 0; --r)
        if (board_cell(column, r) != 0)
            return 1;
    return 0;
}

int16_t tile_at_or_right(int16_t column, int16_t row)
{
    for (int16_t c = column; c < BOARD_COLUMNS; ++c)
        if (board_cell(c, row) != 0)
            return 1;
    return 0;
}

// Rows 0 to row - 1 of the column move one row down; row 0 empties.
static void drop_column_above(int16_t column, int16_t row)
{
    for (int16_t r = row; r > 0; --r)
        board_cell(column, r) = board_cell(column, r - 1);
    board_cell(column, 0) = 0;
}

static void let_column_fall(int16_t column)
{
    int16_t row = BOARD_ROWS - 1;
    while (row >= 0) {
        if (board_cell(column, row) != 0)
            --row;
        else if (!tile_at_or_above(column, row))
            return;
        else
            drop_column_above(column, row);
    }
}

// Columns right of this one move one place left; the last column empties.
static void close_column(int16_t column)
{
    for (int16_t c = column; c < BOARD_COLUMNS - 1; ++c)
        std::memcpy(&board_cell(c, 0), &board_cell(c + 1, 0), BOARD_ROWS);
    std::memset(&board_cell(BOARD_COLUMNS - 1, 0), 0, BOARD_ROWS);
}

static void close_empty_columns()
{
    int16_t column = 0;
    while (column < BOARD_COLUMNS) {
        if (board_cell(column, BOARD_ROWS - 1) != 0)
            ++column;
        else if (!tile_at_or_right(column, BOARD_ROWS - 1))
            return;
        else
            close_column(column);
    }
}

void settle_board()
{
    for (int16_t column = 0; column < BOARD_COLUMNS; ++column)
        let_column_fall(column);
    close_empty_columns();
}

void make_move(int16_t column, int16_t row)
{
    int16_t before = removed_count;
    remove_group(column, row);
    settle_board();
    int16_t removed = int16_t(removed_count - before);
    score = int16_t(score + (removed - 2) * (removed - 2));
}

int16_t any_move_left()
{
    for (int16_t column = 0; column < BOARD_COLUMNS; ++column)
        for (int16_t row = BOARD_ROWS - 1; row >= 0; --row) {
            uint8_t kind = board_cell(column, row);
            if (kind == 0)
                break;
            if (column < BOARD_COLUMNS - 1 && board_cell(column + 1, row) == kind)
                return 1;
            if (row > 0 && board_cell(column, row - 1) == kind)
                return 1;
        }
    return 0;
}
