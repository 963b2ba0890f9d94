// The tile board and the rules of a move: deal, group test, removal,
// settling, scoring and the end test. Draws nothing.
#pragma once
#include <cstdint>

const int16_t BOARD_COLUMNS = 20;
const int16_t BOARD_ROWS = 12;
const int16_t BOARD_CELLS = 240;
const int16_t TILE_KINDS = 5;
const int16_t TILES_PER_KIND = 48;

// Column after column: cell (c, r) is element r + BOARD_ROWS * c; 0 is empty,
// 1 to TILE_KINDS a tile of that kind.
struct Board {
    uint8_t cells[BOARD_CELLS];
};

extern Board tile_board;
extern int16_t removed_count;  // tiles removed in this game
extern int16_t score;          // score of this game

uint8_t& board_cell(int16_t column, int16_t row);

void deal_board();
int16_t is_group(int16_t column, int16_t row);
void remove_group(int16_t column, int16_t row);
int16_t tile_at_or_above(int16_t column, int16_t row);
int16_t tile_at_or_right(int16_t column, int16_t row);
void settle_board();
void make_move(int16_t column, int16_t row);
int16_t any_move_left();
