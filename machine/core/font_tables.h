// The font ROM's tables as the font service reads them: compiled into the
// native programs (font_tables_compiled.cpp), read from the ROM files in the
// wasm builds (font_tables_file.cpp).
#pragma once
#include <cstdint>

const uint8_t* font_single_glyph(uint8_t code);  // 16 bytes
int32_t font_lead_row(uint8_t lead);             // -1 for no lead byte
uint16_t font_double_index(int32_t row, int32_t trail_offset);
const uint8_t* font_double_glyph(uint16_t number);  // 32 bytes; 0 is blank
