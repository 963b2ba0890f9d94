// One game of pokuro on the screen: the board drawn from the tile pictures,
// the cursor, the counters, the Esc menu, game over and the records.
#pragma once
#include <cstdint>

#include "tileset.h"

extern int16_t cursor_column;
extern int16_t cursor_row;
extern int16_t hi_score;         // best score so far
extern int16_t hi_rest;          // fewest tiles left so far
extern const char score_file[];  // where the records are kept
extern TileSet game_tiles;       // image k - 1 shows kind k

// The prompts and messages as drawn (Shift-JIS); the help sheet shows them too.
extern const char TEXT_ALL_CLEAR[];
extern const char TEXT_START_AGAIN[];
extern const char TEXT_QUIT[];
extern const char TEXT_RESTART[];
extern const char TEXT_CARRY_ON[];

// Where the board and the prompts stand on the screen.
const int16_t BOARD_LEFT = 16;
const int16_t BOARD_TOP = 16;
const int16_t CELL_SIZE = 16;
const int16_t MESSAGE_X = 132;  // messages sit in the middle of the board, centred on x = 176
const int16_t PROMPT_TOP_Y = 112;
const int16_t PROMPT_MIDDLE_Y = 128;
const int16_t PROMPT_BOTTOM_Y = 144;

const int16_t CURSOR_ROWS = 16;
const int16_t CURSOR_ROW_BYTES = 4;
extern const uint8_t cursor_mask[CURSOR_ROWS][CURSOR_ROW_BYTES];

void draw_board();
void toggle_cursor(int16_t column, int16_t row);
void move_cursor(int16_t column_step, int16_t row_step);
// 1 when the player asks for another game, 0 to quit.
int16_t play_game();
