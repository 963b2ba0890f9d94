// How screen memory is laid out: 256 rows of 256 bytes, of which rows 0-239
// and bytes 0-159 of each row are shown as the 640 x 240 picture, four
// pixels a byte with the leftmost pixel in the low two bits.
#pragma once
#include <cstdint>

const int32_t MACHINE_SCREEN_BYTES = 65536;
const int16_t SCREEN_WIDTH = 640;
const int16_t SCREEN_HEIGHT = 240;
const int16_t SCREEN_ROW_BYTES = 256;    // bytes from one row to the next
const int16_t SCREEN_SHOWN_BYTES = 160;  // shown bytes of a row
const int16_t SCREEN_PIXELS_PER_BYTE = 4;
const int16_t SCREEN_SHADES = 4;

// The shade (0 lightest to 3 darkest) of shown pixel (x, y) in a whole screen.
inline int16_t screen_shade_at(const uint8_t* screen, int32_t x, int32_t y)
{
    uint8_t byte = screen[y * SCREEN_ROW_BYTES + x / SCREEN_PIXELS_PER_BYTE];
    return static_cast<int16_t>((byte >> (2 * (x % SCREEN_PIXELS_PER_BYTE))) & 3);
}

// Sets shown pixel (x, y) of a whole screen to a shade (0-3).
inline void screen_put_shade(uint8_t* screen, int32_t x, int32_t y, int16_t shade)
{
    uint8_t& byte = screen[y * SCREEN_ROW_BYTES + x / SCREEN_PIXELS_PER_BYTE];
    int shift = 2 * (x % SCREEN_PIXELS_PER_BYTE);
    byte = static_cast<uint8_t>((byte & ~(3 << shift)) | (shade & 3) << shift);
}

// The pixels of every screen byte, leftmost first, from each shade's pixel
// value: how a frontend turns screen memory into its picture a byte at a time.
inline void screen_byte_pixels(const uint32_t* shade_pixel, uint32_t (*table)[SCREEN_PIXELS_PER_BYTE])
{
    for (int32_t value = 0; value < 256; ++value)
        for (int32_t pixel = 0; pixel < SCREEN_PIXELS_PER_BYTE; ++pixel)
            table[value][pixel] = shade_pixel[(value >> (2 * pixel)) & 3];
}
