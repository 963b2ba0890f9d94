// What the window should show for a screen memory image, and the PNG
// screenshots read back, as pixels to hold against a grab of the window.
#pragma once
#include "palette.h"
#include "x_session.h"

#include <cstdint>
#include <string>
#include <vector>

// Each shown pixel in its palette colour, scale x scale, centred on black in
// a picture of the given size.
Grab expected_picture(const std::vector<uint8_t>& screen, int32_t scale, const ShadeColour* palette,
                      int32_t width, int32_t height);

// Pixels in which two pictures differ; every pixel when their sizes differ.
int64_t picture_differences(const Grab& a, const Grab& b);

// A PNG file as pixels; empty when it cannot be read.
Grab read_png(const std::string& path);
