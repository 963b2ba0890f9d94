// The handheld's services as the games and lcdlib see them: screen memory,
// the firmware font service, the keyboard peek and console read, the clock.
// Nothing else of the machine is visible outside its folder: this include
// folder is all that lcdlib and the games are given.
#pragma once
#include "screen_layout.h"

#include <cstdint>

// The 65,536 bytes of screen memory, laid out as screen_layout.h says.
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
