// The firmware font service: readers over the font ROM that fontgen builds,
// 8 x 16 for single-byte codes and 16 x 16 for double-byte (Shift-JIS) codes.
#include <cstring>

#include "font_rom.h"
#include "font_tables.h"
#include "machine.h"

namespace {

const int32_t SINGLE_GLYPH_BYTES = 16;
const int32_t DOUBLE_GLYPH_BYTES = 32;

// Codes above one byte have no single-byte glyph: they read as blank.
void read_single_byte(uint16_t code, uint8_t* glyph)
{
    if (code > 0xFF) {
        std::memset(glyph, 0, SINGLE_GLYPH_BYTES);
        return;
    }
    std::memcpy(glyph, font_single_glyph(uint8_t(code)), SINGLE_GLYPH_BYTES);
}

// Glyph number of a double-byte code, 0 (the blank glyph) for no character.
uint16_t double_byte_glyph(uint16_t code)
{
    int32_t row = font_lead_row(uint8_t(code >> 8));
    int32_t trail = code & 0xFF;
    if (row < 0 || trail < FONT_ROM_FIRST_TRAIL || trail > FONT_ROM_LAST_TRAIL)
        return 0;
    return font_double_index(row, trail - FONT_ROM_FIRST_TRAIL);
}

void read_double_byte(uint16_t code, uint8_t* glyph)
{
    std::memcpy(glyph, font_double_glyph(double_byte_glyph(code)), DOUBLE_GLYPH_BYTES);
}

}  // namespace

GlyphReader machine_font_reader(int16_t single_byte, int16_t width, int16_t height)
{
    if (height != 16)
        return 0;
    if (single_byte)
        return width == 8 ? read_single_byte : 0;
    return width == 16 ? read_double_byte : 0;
}
