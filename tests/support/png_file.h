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
