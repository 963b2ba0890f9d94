// The wasm builds' font service reads from the ROM files what fontgen
// compiles into the native programs: every code's glyph, single- and
// double-byte, the same through both. Built by the web build for Node,
// run beside both files; beside the first alone it ends at the first glyph
// of the second, with the reason on standard error and status 2.
#include <cstdio>
#include <cstring>

#include "font_rom.h"
#include "machine.h"

static const uint8_t* compiled_glyph(uint16_t code)
{
    if (code <= 0xFF)
        return FONT_ROM_SINGLE[code];
    int32_t row = FONT_ROM_LEAD_ROW[code >> 8], trail = code & 0xFF;
    if (row < 0 || trail < FONT_ROM_FIRST_TRAIL || trail > FONT_ROM_LAST_TRAIL)
        return FONT_ROM_DOUBLE_GLYPHS[0];
    return FONT_ROM_DOUBLE_GLYPHS[FONT_ROM_DOUBLE_INDEX[row][trail - FONT_ROM_FIRST_TRAIL]];
}

int main()
{
    GlyphReader single = machine_font_reader(1, 8, 16), double_byte = machine_font_reader(0, 16, 16);
    int32_t wrong = 0;
    for (uint32_t code = 0; code <= 0xFFFF; ++code) {
        uint8_t glyph[32] = {};
        bool is_single = code <= 0xFF;
        (is_single ? single : double_byte)(uint16_t(code), glyph);
        if (std::memcmp(glyph, compiled_glyph(uint16_t(code)), is_single ? 16 : 32) != 0 && wrong++ < 10)
            std::fprintf(stderr, "%04X: not the compiled glyph\n", unsigned(code));
    }
    return wrong ? 1 : 0;
}
