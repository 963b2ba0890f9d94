// What changed on the shown screen since a copy of it was kept: the one
// comparison behind the still-screen watch, the window's picture and the
// page's canvas.
#pragma once
#include "screen_layout.h"

#include <cstdint>

// The shown bytes as they were when last copied.
struct ScreenCopy {
    uint8_t rows[SCREEN_HEIGHT][SCREEN_SHOWN_BYTES];
};

// Shown rows and bytes within a row, both inclusive; first_row -1 for none.
struct ScreenBand {
    int32_t first_row, last_row;
    int32_t first_byte, last_byte;
};

const ScreenBand WHOLE_SCREEN = {0, SCREEN_HEIGHT - 1, 0, SCREEN_SHOWN_BYTES - 1};

// The smallest band that holds every shown byte of screen that differs from
// the copy.
ScreenBand screen_changes(const ScreenCopy& copy, const uint8_t* screen);

// The band's bytes of screen into the copy.
void screen_copy_band(ScreenCopy& copy, const uint8_t* screen, const ScreenBand& band);
