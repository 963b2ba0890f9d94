// The font ROM compiled in, as fontgen made it.
#include "font_tables.h"

#include "font_rom.h"

const uint8_t* font_single_glyph(uint8_t code)
{
    return FONT_ROM_SINGLE[code];
}

int32_t font_lead_row(uint8_t lead)
{
    return FONT_ROM_LEAD_ROW[lead];
}

uint16_t font_double_index(int32_t row, int32_t trail_offset)
{
    return FONT_ROM_DOUBLE_INDEX[row][trail_offset];
}

const uint8_t* font_double_glyph(uint16_t number)
{
    return FONT_ROM_DOUBLE_GLYPHS[number];
}
