// What both parts of the window draw by: the scale that fits the desktop and
// a row of screen bytes as four-byte pixels at that scale, so the first
// picture (plain Xlib) and SDL's are the same picture.
#pragma once
#include "screen_layout.h"

#include <cstdint>

// The given scale, made smaller until the window fits the desktop's usable part.
inline int32_t window_scale_fitting(int32_t scale, int32_t usable_width, int32_t usable_height)
{
    while (scale > 1 && (SCREEN_WIDTH * scale > usable_width || SCREEN_HEIGHT * scale > usable_height))
        --scale;
    return scale;
}

// The bytes first to last of a shown row, each pixel repeated scale times
// across, written a word at a time from at; where the words end.
inline uint32_t* window_row_words(uint32_t* at, const uint8_t* row, int32_t first, int32_t last,
                                  const uint32_t (*byte_pixels)[SCREEN_PIXELS_PER_BYTE], int32_t scale)
{
    for (int32_t byte = first; byte <= last; ++byte) {
        const uint32_t* pixels = byte_pixels[row[byte]];
        for (int32_t pixel = 0; pixel < SCREEN_PIXELS_PER_BYTE; ++pixel)
            for (int32_t copy = 0; copy < scale; ++copy)
                *at++ = pixels[pixel];
    }
    return at;
}
