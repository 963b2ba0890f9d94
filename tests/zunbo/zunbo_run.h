// Running the built zunbo headless, and drawing in the test process what its
// screen should show, to compare with the dumps it leaves.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "run_program.h"

const int16_t KIND_I = 0, KIND_O = 1, KIND_T = 2, KIND_Z = 3, KIND_S = 4, KIND_L = 5, KIND_J = 6;

// The kinds a run with the clock at this second brings in, first one first.
std::vector<int16_t> piece_sequence(uint32_t seed, int16_t count);

// The first clock second from 1 on whose sequence pleases wanted.
uint32_t find_seed(int16_t count, const std::function<bool(const std::vector<int16_t>&)>& wanted);

// Runs zunbo with MG_TIME=seed in folder (a fresh scratch folder when empty).
RunResult run_zunbo(const std::string& keys, uint32_t seed, const std::string& folder = "",
                    const std::vector<std::string>& args = {},
                    const std::vector<std::pair<std::string, std::string>>& env = {});

// The expected picture, drawn into the test process's screen memory.
void expect_title_screen();                      // start-up, without the notice line
void expect_empty_well();
void expect_cell(int16_t column, int16_t row, int16_t inner);
void expect_piece(int16_t kind, int16_t x, int16_t y, int16_t inner);
void expect_preview(int16_t kind);
void expect_counters(int16_t lines, int16_t score, int16_t record);
void expect_text(int16_t x, int16_t y, const char* text);

int16_t kind_shade(int16_t kind);

// Pixels of the rectangle where a dump differs from the expected picture.
int32_t differences(const std::vector<uint8_t>& dump, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Over the whole shown screen but the notice line.
int32_t screen_differences(const std::vector<uint8_t>& dump);

// The kind whose preview a dump shows, or -1. Draws over the expected preview box.
int16_t previewed_kind(const std::vector<uint8_t>& dump);

extern const char TEXT_QUIT[];
extern const char TEXT_RESTART[];
extern const char TEXT_CONTINUE[];
extern const char TEXT_GAME_OVER[];
extern const char TEXT_NEW_GAME[];
