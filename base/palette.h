// The colours the four shades are shown in: a grey-green liquid-crystal look
// by default, plain greys as a setting.
#pragma once
#include <cstdint>

struct ShadeColour {
    uint8_t red, green, blue;
};

const ShadeColour LCD_PALETTE[4] = {
    {0xC5, 0xCF, 0xA8},  // shade 0: the light panel
    {0x8F, 0x9A, 0x78},
    {0x4F, 0x57, 0x45},
    {0x1C, 0x20, 0x1A},  // shade 3: near black
};

const ShadeColour GREY_PALETTE[4] = {
    {0xFF, 0xFF, 0xFF},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x00, 0x00, 0x00},
};
