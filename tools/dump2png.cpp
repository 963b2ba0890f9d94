// Turns a screen memory dump (65,536 bytes) into a PNG of the 640 x 240
// picture, for looking at what a headless run left on the screen.
//   dump2png DUMP PNG [--scale N] [--grey]
#include "numbers.h"
#include "palette.h"
#include "printable.h"
#include "screen_layout.h"
#include "shade_png.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

struct Options {
    const char* dump = nullptr;
    const char* png = nullptr;
    int scale = 1;
    const ShadeColour* palette = LCD_PALETTE;
};

static int usage()
{
    std::fprintf(stderr, "usage: dump2png DUMP PNG [--scale N] [--grey]\n");
    return 2;
}

static bool parse_options(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--grey") == 0) {
            options.palette = GREY_PALETTE;
        } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            uint64_t scale = 0;
            if (!parse_decimal(argv[++i], 16, &scale) || scale < 1)
                return false;
            options.scale = static_cast<int>(scale);
        } else if (!options.dump) {
            options.dump = argv[i];
        } else if (!options.png) {
            options.png = argv[i];
        } else {
            return false;
        }
    }
    return options.dump && options.png;
}

static bool read_dump(const char* path, std::vector<uint8_t>& screen)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    screen.assign(MACHINE_SCREEN_BYTES, 0);
    size_t got = std::fread(screen.data(), 1, screen.size(), file);
    std::fclose(file);
    return got == screen.size();
}

// The shown picture, each pixel made a block of scale x scale.
static ShadePicture scaled_picture(const std::vector<uint8_t>& screen, int scale)
{
    ShadePicture picture = {uint32_t(SCREEN_WIDTH * scale), uint32_t(SCREEN_HEIGHT * scale), {}};
    picture.shades.resize(size_t(picture.width) * picture.height);
    for (uint32_t y = 0; y < picture.height; ++y)
        for (uint32_t x = 0; x < picture.width; ++x)
            picture.shades[size_t(y) * picture.width + x] =
                uint8_t(screen_shade_at(screen.data(), int32_t(x) / scale, int32_t(y) / scale));
    return picture;
}

static bool write_png(const std::vector<uint8_t>& screen, const Options& options)
{
    std::vector<uint8_t> png;
    if (!shade_png_encode(scaled_picture(screen, options.scale), options.palette, png))
        return false;
    FILE* file = std::fopen(options.png, "wb");
    if (!file)
        return false;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);  // a PNG into a pipe whose reader went: "cannot write"
    Options options;
    if (!parse_options(argc, argv, options))
        return usage();
    std::vector<uint8_t> screen;
    if (!read_dump(options.dump, screen)) {
        std::fprintf(stderr, "dump2png: %s: not a 65536-byte screen dump\n",
                     printable_line(options.dump).c_str());
        return 1;
    }
    if (!write_png(screen, options)) {
        std::fprintf(stderr, "dump2png: %s: cannot write\n", printable_line(options.png).c_str());
        return 1;
    }
    return 0;
}
