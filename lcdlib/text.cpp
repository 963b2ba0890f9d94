// Text through the firmware font service, one put_pixel per cell pixel.
#include "text.h"

#include "screen.h"
#include "shift_jis.h"

int16_t glyph_width = 0;
int16_t glyph_height = 0;
GlyphReader double_byte_reader = 0;
GlyphReader single_byte_reader = 0;
uint8_t glyph_buffer[32] = {};

namespace {

const uint16_t FIRST_DOUBLE_CODE = 0x00FF;
const int32_t CELL_ROWS = 16;

// Screen bytes for four glyph bits, the most significant bit leftmost.
const uint8_t NIBBLE_BYTES[16] = {
    0x00, 0xC0, 0x30, 0xF0, 0x0C, 0xCC, 0x3C, 0xFC, 0x03, 0xC3, 0x33, 0xF3, 0x0F, 0xCF, 0x3F, 0xFF,
};

// Glyph bytes a row: 1 for single-byte codes, 2 for the others.
int32_t row_bytes(uint16_t code)
{
    return code < FIRST_DOUBLE_CODE ? 1 : 2;
}

bool is_shade_none(int16_t shade)
{
    return (shade & 0xFF) == 0xFF;
}

// Only the low eight bits of a text shade are handed on.
int16_t low_byte(int16_t shade)
{
    return static_cast<int16_t>(shade & 0xFF);
}

}  // namespace

GlyphReader font_query(int16_t single_byte, int16_t width, int16_t height)
{
    // The service takes the width and height in byte registers.
    return machine_font_reader(single_byte, static_cast<int16_t>(width & 0xFF),
                               static_cast<int16_t>(height & 0xFF));
}

int16_t font_init(int16_t width, int16_t height)
{
    glyph_width = width;
    glyph_height = height;
    double_byte_reader = font_query(0, static_cast<int16_t>(2 * width), height);
    single_byte_reader = font_query(1, width, height);
    int16_t found = 0;
    if (single_byte_reader != 0) {
        found |= 1;
    }
    if (double_byte_reader != 0) {
        found |= 2;
    }
    return found;
}

void font_fetch(uint16_t code)
{
    GlyphReader reader = code < FIRST_DOUBLE_CODE ? single_byte_reader : double_byte_reader;
    if (reader != 0) {
        reader(code, glyph_buffer);
    }
}

void draw_glyph(int16_t x, int16_t y, uint16_t code, int16_t fg, int16_t bg)
{
    int32_t n = row_bytes(code);
    int32_t ink_columns = int32_t(glyph_width) * n;
    for (int32_t row = 0; row < CELL_ROWS; ++row) {
        for (int32_t c = 0; c < 8 * n; ++c) {
            uint8_t bits = glyph_buffer[row * n + c / 8];
            bool set = ((bits >> (7 - c % 8)) & 1) != 0;
            bool ink = c < ink_columns && row < glyph_height && set;
            int16_t shade = ink ? fg : bg;
            if (!is_shade_none(shade)) {
                put_pixel(static_cast<int16_t>(x + c), static_cast<int16_t>(y + row), shade);
            }
        }
    }
}

void draw_char(int16_t x, int16_t y, uint16_t code, int16_t fg, int16_t bg)
{
    font_fetch(code);
    draw_glyph(x, y, code, low_byte(fg), low_byte(bg));
}

void draw_text(int16_t x, int16_t y, const char* text, int16_t fg, int16_t bg)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    while (p[0] != 0) {
        if (shift_jis_lead_byte(p[0])) {
            if (p[1] == 0) {
                return;
            }
            draw_char(x, y, static_cast<uint16_t>(p[0] << 8 | p[1]), fg, bg);
            p += 2;
            x = static_cast<int16_t>(x + 2 * glyph_width);
        } else {
            draw_char(x, y, p[0], fg, bg);
            p += 1;
            x = static_cast<int16_t>(x + glyph_width);
        }
    }
}

void draw_number(int16_t x, int16_t y, int16_t count, uint32_t value)
{
    uint32_t place = 1;
    while (count > 0) {
        --count;
        // Past 32 digits the place wraps to 0; every digit there is a zero.
        uint32_t digit = place == 0 ? 0 : (value / place) % 10;
        draw_char(static_cast<int16_t>(x + 8 * count), y, static_cast<uint16_t>(0x30 + digit), 3, 0);
        place *= 10;
    }
}

void draw_glyph_fast(int16_t x, int16_t y, uint16_t code)
{
    uint8_t* screen = machine_screen();
    int32_t n = row_bytes(code);
    // The buffer holds 16 rows; a taller setting must not read past it.
    int32_t rows = glyph_height < CELL_ROWS ? glyph_height : CELL_ROWS;
    uint16_t start = screen_offset(x, y);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < n; ++i) {
            uint8_t bits = glyph_buffer[row * n + i];
            int32_t at = start + row * SCREEN_ROW_BYTES + 2 * i;
            screen[at & 0xFFFF] = NIBBLE_BYTES[bits >> 4];
            screen[(at + 1) & 0xFFFF] = NIBBLE_BYTES[bits & 0x0F];
        }
    }
}
