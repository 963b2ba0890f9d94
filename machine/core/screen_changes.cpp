#include "screen_changes.h"

#include <cstring>

// Widens the band to the changed bytes of one row that differs from the copy.
static void widen_to_row(ScreenBand& band, const uint8_t* row, const uint8_t* kept, int32_t y)
{
    int32_t first = 0;
    while (row[first] == kept[first])
        ++first;
    int32_t last = SCREEN_SHOWN_BYTES - 1;
    while (row[last] == kept[last])
        --last;
    if (band.first_row < 0)
        band.first_row = y;
    band.last_row = y;
    band.first_byte = first < band.first_byte ? first : band.first_byte;
    band.last_byte = last > band.last_byte ? last : band.last_byte;
}

ScreenBand screen_changes(const ScreenCopy& copy, const uint8_t* screen)
{
    ScreenBand band = {-1, -1, SCREEN_SHOWN_BYTES, -1};
    for (int32_t y = 0; y < SCREEN_HEIGHT; ++y) {
        const uint8_t* row = screen + y * SCREEN_ROW_BYTES;
        if (std::memcmp(row, copy.rows[y], SCREEN_SHOWN_BYTES) != 0)
            widen_to_row(band, row, copy.rows[y], y);
    }
    return band;
}

void screen_copy_band(ScreenCopy& copy, const uint8_t* screen, const ScreenBand& band)
{
    if (band.first_row < 0)
        return;
    size_t length = static_cast<size_t>(band.last_byte - band.first_byte + 1);
    for (int32_t y = band.first_row; y <= band.last_row; ++y)
        std::memcpy(&copy.rows[y][band.first_byte], screen + y * SCREEN_ROW_BYTES + band.first_byte,
                    length);
}
