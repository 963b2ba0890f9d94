// Pictures in the four shades as PNG files: written in one of the shade
// palettes, read back from any PNG by taking each pixel's grey level to the
// nearest shade, so that pokuro-tiles and the machine's power-on screen see the same
// shades in the same picture.
#pragma once
#include "palette.h"

#include <cstdint>
#include <string>
#include <vector>

struct ShadePicture {
    uint32_t width;
    uint32_t height;
    std::vector<uint8_t> shades;  // one byte a pixel, 0 (lightest) to 3, rows from the top
};

// Whether the bytes start as a PNG file does.
bool png_signature_at(const std::vector<uint8_t>& file);

// Reads a PNG file held in memory. Each pixel's grey level goes to the
// nearest of the palette's four; with no palette given, the one of the LCD
// and grey palettes that fits the whole picture better is used. Pixels more
// than half transparent are shade 0. 1 on success; 0 and why, in words, for
// what is no PNG, a damaged one, or one of more than max_pixels pixels.
int16_t shade_png_decode(const std::vector<uint8_t>& file, uint64_t max_pixels,
                         const ShadeColour* palette, ShadePicture& picture, std::string& why);

// The picture as an indexed PNG of four entries, the palette's colours, so
// that a paint program keeps to the four shades. 1 on success.
int16_t shade_png_encode(const ShadePicture& picture, const ShadeColour* palette,
                         std::vector<uint8_t>& file);

// RGBA pixels (four bytes a pixel, rows from the top) as an 8-bit RGBA PNG,
// for a picture with see-through pixels (an icon). 1 on success.
int16_t rgba_png_encode(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                        std::vector<uint8_t>& file);
