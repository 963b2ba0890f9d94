// Fixtures written as text beside the tests: named blocks of rows, such as
// pictures of screen parts (one character a pixel: . - + # for shades 0 to
// 3), boards or sequences written down once from a run of the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The rows of the block opened by the line "= name" in the file, up to the
// next blank line or block; lines that start with ';' are comments. A file
// or block that is not there ends the test program with a line naming it.
const std::vector<std::string>& fixture_block(const std::string& path, const std::string& name);

// Puts the named picture into a screen image with its top-left corner at (x, y).
void paint_picture(uint8_t* screen, const std::string& path, const std::string& name, int16_t x,
                   int16_t y);

// A counter as the games show it: the five low digits of the value taken
// as an unsigned 32-bit number, zeros in front, each 8 pixels on from the last.
void paint_number(uint8_t* screen, int16_t x, int16_t y, int32_t value);
