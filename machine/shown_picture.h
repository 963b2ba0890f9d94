// The part of screen memory a frontend shows: 240 rows of 160 bytes, four
// pixels a byte, so a 640 x 240 picture.
#pragma once
#include <cstdint>

const int32_t PICTURE_WIDTH = 640;
const int32_t PICTURE_HEIGHT = 240;
const int32_t SHOWN_ROWS = 240;
const int32_t SHOWN_BYTES = 160;   // of each 256-byte row of screen memory
const int32_t SCREEN_ROW_BYTES = 256;
