#include "screen_check.h"

#include "screen_layout.h"

int16_t pixel_at(const uint8_t* screen, int16_t x, int16_t y)
{
    return screen_shade_at(screen, x, y);
}

int32_t count_differences(const uint8_t* a, const uint8_t* b, int16_t x0, int16_t y0, int16_t x1,
                          int16_t y1)
{
    int32_t differences = 0;
    for (int16_t y = y0; y <= y1; ++y)
        for (int16_t x = x0; x <= x1; ++x)
            if (pixel_at(a, x, y) != pixel_at(b, x, y))
                ++differences;
    return differences;
}

bool region_is(const uint8_t* screen, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade)
{
    for (int16_t y = y0; y <= y1; ++y)
        for (int16_t x = x0; x <= x1; ++x)
            if (pixel_at(screen, x, y) != shade)
                return false;
    return true;
}

void put_shade(uint8_t* screen, int16_t x, int16_t y, int16_t shade)
{
    uint8_t& byte = screen[y * SCREEN_ROW_BYTES + x / SCREEN_PIXELS_PER_BYTE];
    int16_t shift = static_cast<int16_t>(2 * (x % SCREEN_PIXELS_PER_BYTE));
    byte = static_cast<uint8_t>((byte & ~(3 << shift)) | (shade & 3) << shift);
}

void fill_region(uint8_t* screen, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t shade)
{
    for (int16_t y = y0; y <= y1; ++y)
        for (int16_t x = x0; x <= x1; ++x)
            put_shade(screen, x, y, shade);
}
