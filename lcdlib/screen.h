// Drawing straight into screen memory: pixels, rectangles, lines, frames and
// whole-byte fills. No clipping: coordinates off the screen follow the
// address rule of put_pixel and stay inside the 65,536-byte area.
#pragma once
#include "screen_layout.h"

#include <cstdint>

void put_pixel(int16_t x, int16_t y, int16_t shade);
void fill_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade);
void clear_screen(int16_t shade);
void draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade);
void draw_frame(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade);
void fill_bytes(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade);
void swap_values(int16_t& a, int16_t& b);

// Offset in screen memory of the byte that holds pixel (x, y), x >= 0.
uint16_t screen_offset(int16_t x, int16_t y);
