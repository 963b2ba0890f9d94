// Turns a screen memory dump (65,536 bytes) into a PNG of the 640 x 240
// picture, for looking at what a headless run left on the screen.
//   dump2png DUMP PNG [--scale N] [--grey]
#include "numbers.h"
#include "palette.h"
#include "printable.h"
#include "screen_layout.h"

#include <png.h>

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

// One PNG row of RGB pixels for screen row y, each pixel repeated scale times.
static void picture_row(const std::vector<uint8_t>& screen, int y, const Options& options,
                        std::vector<uint8_t>& row)
{
    row.clear();
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
        int shade = screen_shade_at(screen.data(), x, y);
        const ShadeColour& colour = options.palette[shade];
        for (int i = 0; i < options.scale; ++i) {
            row.push_back(colour.red);
            row.push_back(colour.green);
            row.push_back(colour.blue);
        }
    }
}

static bool write_png(const std::vector<uint8_t>& screen, const Options& options)
{
    FILE* file = std::fopen(options.png, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row;  // before the jump point, so an error jump skips no destructor
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, SCREEN_WIDTH * options.scale, SCREEN_HEIGHT * options.scale, 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        picture_row(screen, y, options, row);
        for (int i = 0; i < options.scale; ++i)
            png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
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
