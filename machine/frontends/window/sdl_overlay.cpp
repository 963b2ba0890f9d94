// The overlay's drawing: boxes of text in the panel's shades, held as picture
// pixels of their own and stamped into the window surface over the picture.
// Screen memory is never written, so screen dumps stay the program's screen.
#include "sdl.h"
#include "machine.h"

#include <cstring>

const int32_t MAX_BOXES = 4;
const uint8_t BOX_SHADE = 0;
const uint8_t EDGE_SHADE = 3;
const uint8_t TEXT_SHADE = 3;

struct Box {
    int32_t x, y, width, height;
};

static uint8_t layer[SCREEN_HEIGHT][SCREEN_WIDTH];
static Box boxes[MAX_BOXES];
static int32_t box_count = 0;

void overlay_clear()
{
    box_count = 0;
}

bool overlay_shown()
{
    return box_count > 0;
}

// A box kept inside the picture (a long notice is cut at the edges).
static void clip_box(Box& box)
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
    Box box = {x, y, width, height};
    clip_box(box);
    if (box_count == MAX_BOXES || box.width <= 0 || box.height <= 0)
        return;
    boxes[box_count++] = box;
    for (int32_t row = box.y; row < box.y + box.height; ++row)
        for (int32_t column = box.x; column < box.x + box.width; ++column) {
            bool edge = row == box.y || row == box.y + box.height - 1 || column == box.x ||
                        column == box.x + box.width - 1;
            layer[row][column] = edge ? EDGE_SHADE : BOX_SHADE;
        }
}

static bool lead_byte(uint8_t byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// One glyph's set pixels (only those inside a box are ever shown) in the text shade; rows of bytes, high bit leftmost.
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
        if (lead_byte(*at) && at[1]) {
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

static void put_pixel_bytes(uint8_t* at, uint32_t pixel, int32_t bytes_per_pixel)
{
    std::memcpy(at, &pixel, static_cast<size_t>(bytes_per_pixel));
}

static void draw_box(SDL_Surface* surface, const uint32_t* shade_pixel, const Box& box,
                     int32_t scale, int32_t left, int32_t top)
{
    int32_t bpp = surface->format->BytesPerPixel;
    for (int32_t row = box.y; row < box.y + box.height; ++row) {
        uint8_t* line = static_cast<uint8_t*>(surface->pixels) + (top + row * scale) * surface->pitch +
                        (left + box.x * scale) * bpp;
        uint8_t* at = line;
        for (int32_t column = box.x; column < box.x + box.width; ++column)
            for (int32_t copy = 0; copy < scale; ++copy, at += bpp)
                put_pixel_bytes(at, shade_pixel[layer[row][column]], bpp);
        for (int32_t copy = 1; copy < scale; ++copy)
            std::memcpy(line + copy * surface->pitch, line, static_cast<size_t>(at - line));
    }
}

void overlay_draw(SDL_Surface* surface, const uint32_t* shade_pixel, int32_t scale, int32_t left,
                  int32_t top)
{
    if (!box_count || scale == 0)
        return;
    SDL_LockSurface(surface);
    for (int32_t index = 0; index < box_count; ++index)
        draw_box(surface, shade_pixel, boxes[index], scale, left, top);
    SDL_UnlockSurface(surface);
}
