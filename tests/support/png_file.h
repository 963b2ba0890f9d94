// PNG pictures read back, for the tests of what the tools and the window write.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel, rows from the top
};

// The file as RGB pixels; width and height 0 when it cannot be read.
PngPicture read_png_file(const std::string& path);

// The bytes of a PNG of width x height pixels, written by libpng itself:
// three bytes a pixel (RGB), or four with alpha (RGBA), rows from the top.
std::vector<uint8_t> png_of_pixels(uint32_t width, uint32_t height, bool alpha, const void* pixels);

// A PNG whose image data holds the rows of a blank picture (every byte 0)
// and then extra_bytes more (about a kilobyte of file a megabyte): the
// data libpng takes after the last row. Made by zlib itself, in IDAT chunks
// of at most 64 KiB; palette pictures (colour type 3) get a grey palette.
std::vector<uint8_t> png_with_extra_data(uint32_t width, uint32_t height, uint8_t bit_depth,
                                         uint8_t colour_type, bool interlaced, uint64_t extra_bytes);
