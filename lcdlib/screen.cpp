// Pixel-level drawing straight into screen memory. Loops run over 32-bit
// counters so that an end coordinate of 32767 still ends the loop.
#include "screen.h"

#include <cstring>
#include <utility>

#include "machine.h"

namespace {

const int32_t SCREEN_BYTES_MASK = 0xFFFF;

// Offset of the byte that pixel column x of row (y AND FFh) falls in; x / 4
// truncates toward zero, and the sum wraps inside the 65,536-byte area.
uint16_t byte_offset(int32_t x, int32_t y)
{
    int32_t row = y & 0xFF;
    return static_cast<uint16_t>((row * SCREEN_ROW_BYTES + x / 4) & SCREEN_BYTES_MASK);
}

int32_t absolute(int32_t v)
{
    return v < 0 ? -v : v;
}

}  // namespace

uint16_t screen_offset(int16_t x, int16_t y)
{
    return byte_offset(x, y);
}

void put_pixel(int16_t x, int16_t y, int16_t shade)
{
    int32_t r = x - 4 * (x / 4);
    if (r < 0) {
        return;
    }
    uint8_t* byte = machine_screen() + byte_offset(x, y);
    uint32_t shift = 2 * static_cast<uint32_t>(r);
    uint32_t cleared = *byte & ~(3u << shift);
    *byte = static_cast<uint8_t>(cleared | ((static_cast<uint32_t>(shade) & 3u) << shift));
}

void fill_rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade)
{
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            put_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y), shade);
        }
    }
}

void clear_screen(int16_t shade)
{
    uint8_t pattern = static_cast<uint8_t>(shade * 0x55);
    uint32_t quad = pattern * 0x01010101u;
    uint8_t* screen = machine_screen();
    for (int32_t row = 0; row < SCREEN_HEIGHT; ++row) {
        uint8_t* line = screen + row * SCREEN_ROW_BYTES;
        for (int32_t b = 0; b < SCREEN_SHOWN_BYTES; b += 4) {
            std::memcpy(line + b, &quad, sizeof quad);
        }
    }
}

// Sets (s, t), or (t, s) when the stepped coordinate is y.
static void put_stepped(int32_t s, int32_t t, bool x_stepped, int16_t shade)
{
    if (x_stepped) {
        put_pixel(static_cast<int16_t>(s), static_cast<int16_t>(t), shade);
    } else {
        put_pixel(static_cast<int16_t>(t), static_cast<int16_t>(s), shade);
    }
}

void draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade)
{
    int32_t adx = absolute(int32_t(x1) - x0);
    int32_t ady = absolute(int32_t(y1) - y0);
    bool x_stepped = ady < adx;
    int32_t s0 = x_stepped ? x0 : y0;
    int32_t t0 = x_stepped ? y0 : x0;
    int32_t s1 = x_stepped ? x1 : y1;
    int32_t t1 = x_stepped ? y1 : x1;
    if (s0 >= s1) {
        std::swap(s0, s1);
        std::swap(t0, t1);
    }
    int32_t span = s1 - s0;
    int32_t rise = t1 - t0;
    if (span == 0) {
        put_stepped(s0, t0, x_stepped, shade);
        return;
    }
    for (int32_t s = s0; s <= s1; ++s) {
        // 64 bits: spans of the full 16-bit range would overflow 32.
        int64_t moved = int64_t(s - s0) * rise / span;
        put_stepped(s, t0 + static_cast<int32_t>(moved), x_stepped, shade);
    }
}

void draw_frame(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade)
{
    if (x0 >= x1) {
        swap_values(x0, x1);
    }
    if (y0 >= y1) {
        swap_values(y0, y1);
    }
    for (int32_t x = x0; x <= x1; ++x) {
        put_pixel(static_cast<int16_t>(x), y0, shade);
        put_pixel(static_cast<int16_t>(x), y1, shade);
    }
    for (int32_t y = y0; y <= y1; ++y) {
        put_pixel(x0, static_cast<int16_t>(y), shade);
        put_pixel(x1, static_cast<int16_t>(y), shade);
    }
}

void fill_bytes(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade)
{
    uint16_t pattern = static_cast<uint16_t>(shade * 0x5555);
    uint8_t* screen = machine_screen();
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            uint16_t offset = byte_offset(x, y);
            screen[offset] = static_cast<uint8_t>(pattern & 0xFF);
            screen[(offset + 1) & SCREEN_BYTES_MASK] = static_cast<uint8_t>(pattern >> 8);
        }
    }
}

void swap_values(int16_t& a, int16_t& b)
{
    int16_t kept = a;
    a = b;
    b = kept;
}
