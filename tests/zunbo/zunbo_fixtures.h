// What zunbo's screens hold, as its fixtures write it down: the kinds a clock
// second brings in, the pieces' cells and shades, the preview pictures and
// the lines of text.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

const int16_t KIND_I = 0, KIND_O = 1, KIND_T = 2, KIND_Z = 3, KIND_S = 4, KIND_L = 5, KIND_J = 6;

// The first kinds a run with the clock at this second brings in.
std::vector<int16_t> piece_sequence(uint32_t seed, int16_t count);

// The cells (dx, dy) of a kind from its position as it comes in, and their shade.
std::vector<std::pair<int16_t, int16_t>> piece_cells(int16_t kind);
int16_t piece_shade(int16_t kind);

// The preview box showing the kind.
void paint_preview(uint8_t* screen, int16_t kind);
// The start-up screen's name and labels on shade 1.
void paint_title(uint8_t* screen);
// A line of text by its name in the labels fixture ("quit", "hiscore", ...).
void paint_label(uint8_t* screen, int16_t x, int16_t y, const char* name);
