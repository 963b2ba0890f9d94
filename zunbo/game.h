// One game of zunbo: pieces and the preview, keys, the pass-counting fall,
// rows and drops scored, the Esc menu, the record and the game-over prompt.
#pragma once
#include <cstdint>

#include "keys.h"

const int16_t LINE_SCORE_COUNT = 4;

extern int16_t next_piece;  // kind shown in the preview; -1 until the first draw
extern int16_t hi_score;    // the record, kept in the score file
extern const int16_t line_scores[LINE_SCORE_COUNT];

// The prompts as drawn (Shift-JIS); the help sheet shows them too.
extern const char TEXT_QUIT[];
extern const char TEXT_RESTART[];
extern const char TEXT_CONTINUE[];
extern const char TEXT_NEW_GAME[];

// Where the three lines of the Esc menu and of game over stand.
const int16_t MESSAGE_X = 70;
const int16_t MESSAGE_Y = 120;
const int16_t MESSAGE_LINE = 16;

// What a step leaves play_game to do: go on, or return 0 (quit) or 1 (again).
const int16_t GAME_GOES_ON = -1;

struct Game {
    int16_t lines;  // rows removed so far
    int16_t score;
    uint32_t passes;  // loop passes since the last fall step
    int16_t landed;   // the next pass brings a new piece in
};

int16_t spawn_piece();
int16_t play_game();

// The parts of play_game, in the order a pass runs them.
void start_game(Game& game);
int16_t landing_step(Game& game);  // 0 when the new piece found no room
int16_t key_step(Game& game, KeyCode key);
void fall_step(Game& game);
int32_t fall_threshold(int16_t lines);
int16_t end_game(int16_t score);
