// Reading and comparing pictures in screen memory images.
#pragma once
#include <cstdint>
#include <vector>

// Shade (0-3) of pixel (x, y) of a 65,536-byte screen image.
int16_t pixel_at(const uint8_t* screen, int16_t x, int16_t y);

// Pixels of the rectangle (x0, y0)-(x1, y1), corners included, in which two
// screen images differ.
int32_t count_differences(const uint8_t* a, const uint8_t* b, int16_t x0, int16_t y0, int16_t x1,
                          int16_t y1);

// Every pixel of the rectangle has this shade.
bool region_is(const uint8_t* screen, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade);

// Sets pixel (x, y) of a screen image to the shade.
void put_shade(uint8_t* screen, int16_t x, int16_t y, int16_t shade);

// Sets every pixel of the rectangle, corners included, to the shade.
void fill_region(uint8_t* screen, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade);
