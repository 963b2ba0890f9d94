#include "picture_check.h"

#include "png_file.h"
#include "screen_layout.h"

static uint32_t colour_of(const ShadeColour& shade)
{
    return static_cast<uint32_t>(shade.red) << 16 | static_cast<uint32_t>(shade.green) << 8 | shade.blue;
}

Grab expected_picture(const std::vector<uint8_t>& screen, int32_t scale, const ShadeColour* palette,
                      int32_t width, int32_t height)
{
    Grab picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    if (screen.size() != MACHINE_SCREEN_BYTES)
        return picture;
    int32_t left = (width - SCREEN_WIDTH * scale) / 2, top = (height - SCREEN_HEIGHT * scale) / 2;
    for (int32_t y = 0; y < SCREEN_HEIGHT * scale; ++y)
        for (int32_t x = 0; x < SCREEN_WIDTH * scale; ++x) {
            int32_t shade = screen_shade_at(screen.data(), x / scale, y / scale);
            picture.pixels[static_cast<size_t>(top + y) * width + left + x] = colour_of(palette[shade]);
        }
    return picture;
}

int64_t picture_differences(const Grab& a, const Grab& b)
{
    if (a.width != b.width || a.height != b.height)
        return static_cast<int64_t>(a.pixels.size() > b.pixels.size() ? a.pixels.size()
                                                                      : b.pixels.size()) +
               1;
    int64_t differences = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differences += a.pixels[i] != b.pixels[i];
    return differences;
}

Grab read_png(const std::string& path)
{
    PngPicture file = read_png_file(path);
    Grab picture;
    picture.width = static_cast<int32_t>(file.width);
    picture.height = static_cast<int32_t>(file.height);
    for (size_t i = 0; i + 2 < file.rgb.size(); i += 3)
        picture.pixels.push_back(static_cast<uint32_t>(file.rgb[i]) << 16 | file.rgb[i + 1] << 8 |
                                 file.rgb[i + 2]);
    return picture;
}
