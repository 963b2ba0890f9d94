// The overlay's drawing: boxes of text in the panel's shades, held as picture
// pixels of their own for a frontend to stamp over its picture.
#include "overlay.h"
#include "machine.h"
#include "screen_layout.h"
#include "shift_jis.h"

const uint8_t BOX_SHADE = 0;
const uint8_t EDGE_SHADE = 3;
const uint8_t TEXT_SHADE = 3;
const int32_t DIM_PARTS = 11;  // a dimmed shade keeps 11/20 of its light
const int32_t DIM_WHOLE = 20;

static uint8_t layer[SCREEN_HEIGHT][SCREEN_WIDTH];
static OverlayBox boxes[OVERLAY_MAX_BOXES];
static int32_t box_count = 0;

ShadeColour overlay_dimmed(const ShadeColour& colour)
{
    return {static_cast<uint8_t>(colour.red * DIM_PARTS / DIM_WHOLE),
            static_cast<uint8_t>(colour.green * DIM_PARTS / DIM_WHOLE),
            static_cast<uint8_t>(colour.blue * DIM_PARTS / DIM_WHOLE)};
}

void overlay_clear()
{
    box_count = 0;
}

bool overlay_shown()
{
    return box_count > 0;
}

// A box kept inside the picture (a long notice is cut at the edges).
static void clip_box(OverlayBox& box)
{
    if (box.x < 0) {
        box.width += box.x;
        box.x = 0;
    }
    if (box.y < 0) {
        box.height += box.y;
        box.y = 0;
    }
    if (box.x + box.width > SCREEN_WIDTH)
        box.width = SCREEN_WIDTH - box.x;
    if (box.y + box.height > SCREEN_HEIGHT)
        box.height = SCREEN_HEIGHT - box.y;
}

void overlay_box(int32_t x, int32_t y, int32_t width, int32_t height)
{
    OverlayBox box = {x, y, width, height};
    clip_box(box);
    if (box_count == OVERLAY_MAX_BOXES || box.width <= 0 || box.height <= 0)
        return;
    boxes[box_count++] = box;
    for (int32_t row = box.y; row < box.y + box.height; ++row)
        for (int32_t column = box.x; column < box.x + box.width; ++column) {
            bool edge = row == box.y || row == box.y + box.height - 1 || column == box.x ||
                        column == box.x + box.width - 1;
            layer[row][column] = edge ? EDGE_SHADE : BOX_SHADE;
        }
}

// One glyph's set pixels (only those inside a box are ever shown) in the text shade; rows of bytes, high
// bit leftmost.
static void put_glyph(int32_t x, int32_t y, const uint8_t* glyph, int32_t width)
{
    int32_t row_bytes = width / 8;
    for (int32_t row = 0; row < OVERLAY_LINE_HEIGHT; ++row)
        for (int32_t column = 0; column < width; ++column) {
            uint8_t bits = glyph[row * row_bytes + column / 8];
            int32_t px = x + column, py = y + row;
            if ((bits & (0x80 >> (column % 8))) && px >= 0 && px < SCREEN_WIDTH && py >= 0 &&
                py < SCREEN_HEIGHT)
                layer[py][px] = TEXT_SHADE;
        }
}

void overlay_text(int32_t x, int32_t y, const char* text)
{
    GlyphReader single = machine_font_reader(1, 8, 16);
    GlyphReader double_byte = machine_font_reader(0, 16, 16);
    uint8_t glyph[32];
    for (const uint8_t* at = reinterpret_cast<const uint8_t*>(text); *at; ++at) {
        if (shift_jis_lead_byte(*at) && at[1]) {
            double_byte(static_cast<uint16_t>(at[0] << 8 | at[1]), glyph);
            put_glyph(x, y, glyph, 16);
            x += 16;
            ++at;
        } else {
            single(*at, glyph);
            put_glyph(x, y, glyph, 8);
            x += OVERLAY_CHAR_WIDTH;
        }
    }
}

int32_t overlay_box_count()
{
    return box_count;
}

const OverlayBox& overlay_box_at(int32_t index)
{
    return boxes[index];
}

uint8_t overlay_shade(int32_t x, int32_t y)
{
    return layer[y][x];
}
