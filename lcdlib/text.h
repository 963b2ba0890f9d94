// Text through the firmware font service: Shift-JIS strings with one- and
// two-byte characters, single glyphs, and fixed-width decimal numbers.
#pragma once
#include <cstdint>
#include "machine.h"

// A shade whose low eight bits are all ones leaves those pixels unchanged.
const int16_t SHADE_NONE = 255;

extern int16_t glyph_width;
extern int16_t glyph_height;
extern GlyphReader double_byte_reader;
extern GlyphReader single_byte_reader;
extern uint8_t glyph_buffer[32];

int16_t font_init(int16_t width, int16_t height);
GlyphReader font_query(int16_t single_byte, int16_t width, int16_t height);
void font_fetch(uint16_t code);
void draw_glyph(int16_t x, int16_t y, uint16_t code, int16_t fg, int16_t bg);
void draw_char(int16_t x, int16_t y, uint16_t code, int16_t fg, int16_t bg);
void draw_text(int16_t x, int16_t y, const char* text, int16_t fg, int16_t bg);
void draw_number(int16_t x, int16_t y, int16_t count, uint32_t value);
void draw_glyph_fast(int16_t x, int16_t y, uint16_t code);
