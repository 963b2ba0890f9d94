// Running the built zunbo headless, and putting together from the fixtures
// what its screen should show, to compare with the dumps it leaves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "run_program.h"
#include "zunbo_fixtures.h"

// Runs zunbo in folder (a fresh scratch folder when empty) with its
// arguments and keys, the clock at MG_TIME=clock; as run_pokuro does.
RunResult run_zunbo(const std::string& folder, const std::vector<std::string>& args,
                    const std::string& keys, uint32_t clock,
                    const std::vector<std::pair<std::string, std::string>>& env = {});

// The expected picture, put together in a screen image of the test's own.
void expect_title_screen();  // start-up, without the notice line; starts afresh
void expect_empty_well();
void expect_cell(int16_t column, int16_t row, int16_t inner);
// The kind's cells at (x, y), filled with its shade or, when given, with inner.
void expect_piece(int16_t kind, int16_t x, int16_t y, int16_t inner = -1);
void expect_preview(int16_t kind);
void expect_counters(int16_t lines, int16_t score, int16_t record);
void expect_label(int16_t x, int16_t y, const char* name);

// Pixels of the rectangle where a dump differs from the expected picture.
int32_t differences(const std::vector<uint8_t>& dump, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// Over the whole shown screen but the notice line.
int32_t screen_differences(const std::vector<uint8_t>& dump);

// The kind whose preview a dump shows, or -1. Puts it over the expected preview box.
int16_t previewed_kind(const std::vector<uint8_t>& dump);
