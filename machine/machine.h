// The handheld's services as the games and lcdlib see them: screen memory,
// the firmware font service, the keyboard peek and console read, the clock.
// Nothing else of the machine is visible outside this folder.
#pragma once
#include <cstdint>

// 65,536 bytes of screen memory: 256 rows of 256 bytes, of which rows 0-239,
// bytes 0-159 are shown (four pixels a byte, leftmost pixel in the low bits).
const int32_t MACHINE_SCREEN_BYTES = 65536;
uint8_t* machine_screen();

// A font reader writes the bitmap of one character code into a glyph buffer
// (one byte a row for codes below 00FFh, two bytes a row for the others).
typedef void (*GlyphReader)(uint16_t code, uint8_t* glyph);

// The firmware font service: a reader for the kind (single_byte non-zero for
// one-byte characters) and glyph size, or 0 when there is none.
GlyphReader machine_font_reader(int16_t single_byte, int16_t width, int16_t height);

// Keyboard firmware peek: 1 and the waiting key (scan code high, character
// low) without taking it, or 0 when no key waits.
int16_t machine_key_peek(uint16_t* key);

// DOS console input without echo: the next byte of the waiting key, waiting
// for a key when none is there. A key is gone once all its bytes are read.
uint8_t machine_console_read();

// The clock, in whole seconds.
uint32_t machine_clock_seconds();
