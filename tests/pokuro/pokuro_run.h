// Running the built pokuro headless, planning its games on the boards it
// deals, and putting together from the fixtures what its screen should show.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board.h"
#include "run_program.h"

// The clock of most runs, so that every run deals the same board.
const uint32_t TEST_CLOCK = 4711;
// A clock whose deal the moves ALL_CLEAR_MOVES clear completely.
const uint32_t ALL_CLEAR_CLOCK = 1005;

struct Cell {
    int16_t column;
    int16_t row;
};

extern const std::vector<Cell> ALL_CLEAR_MOVES;

// A fresh folder that holds the built tile file as pokuro.bf4; removed at exit.
std::string folder_with_tiles();

// Runs pokuro in folder with its arguments and keys, the clock at
// MG_TIME=clock; as run_zunbo does.
RunResult run_pokuro(const std::string& folder, const std::vector<std::string>& args,
                     const std::string& keys, uint32_t clock = TEST_CLOCK,
                     const std::vector<std::pair<std::string, std::string>>& env = {});

// A screen dump that a key script asked for, by the name it gave.
std::vector<uint8_t> dump_in(const std::string& folder, const char* name);

// The board pokuro deals in its game-th game (from 1) with the clock at
// these seconds, as its fixture writes it down.
Board dealt_board(uint32_t clock, int16_t game);
// The first of them; the rules' state is left at the start of that game.
Board first_deal(uint32_t clock);

// A game that always takes the biggest group until no move is left.
struct Plan {
    std::vector<Cell> moves;
    Board end;
    int16_t removed;
    int16_t score;  // before any bonus
};
Plan plan_game(uint32_t clock);
// Plays the moves on the rules and gives the same summary.
Plan replay(uint32_t clock, const std::vector<Cell>& moves);

// text times over: key script lines, or what the game prints more than once.
std::string repeat(const std::string& text, int times);

// Key script lines that take the cursor to target, then press space.
std::string keys_for_move(Cell& cursor, Cell target);
std::string keys_for_moves(const std::vector<Cell>& moves);
// A cell that holds a tile with no neighbour of its kind.
Cell lone_tile(const Board& board);

// The expected picture, put together in a screen image of the test's own.
void expect_title_screen();  // starts afresh
void expect_counters(int16_t rest, int16_t score, int16_t hi_rest, int16_t hi_score);
void expect_board(const Board& board);
void expect_cursor(Cell cell);
// A line of text by its name in the labels fixture ("quit", "hiscore", ...).
void expect_label(int16_t x, int16_t y, const char* name);
void expect_blank(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
std::vector<uint8_t> expected_screen();

// Empty when the dumps are the same; else how many bytes differ and where.
std::string screen_difference(const std::vector<uint8_t>& dump, const std::vector<uint8_t>& expected);

extern const char USAGE_TEXT[];
