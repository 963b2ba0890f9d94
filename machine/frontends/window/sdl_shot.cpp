// The screenshot key: the shown picture as a four-colour PNG in the current
// folder, named by program, date and time.
#include "sdl.h"
#include "machine.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

static char shot_name[96];

// A new file named after the program and the local time; a second shot in
// the same second gets a number after it.
static FILE* create_shot_file()
{
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int32_t number = 1; number < 100; ++number) {
        if (number == 1)
            std::snprintf(shot_name, sizeof shot_name, "%s-%s.png", program_invocation_short_name, stamp);
        else
            std::snprintf(shot_name, sizeof shot_name, "%s-%s-%d.png", program_invocation_short_name,
                          stamp, number);
        int fd = open(shot_name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            FILE* file = fdopen(fd, "wb");
            if (!file) {
                close(fd);
                unlink(shot_name);
            }
            return file;
        }
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// Screen rows are already two bits a pixel; PNG wants the leftmost pixel in
// the high bits, which packswap takes care of.
static int16_t write_png(FILE* file, const ShadeColour* palette)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_color colours[4];
    for (int32_t shade = 0; shade < 4; ++shade)
        colours[shade] = {palette[shade].red, palette[shade].green, palette[shade].blue};
    png_init_io(png, file);
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 2, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 4);
    png_write_info(png, info);
    png_set_packswap(png);
    for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
        png_write_row(png, machine_screen() + y * 256);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 1;
}

const char* save_screenshot(const ShadeColour* palette)
{
    FILE* file = create_shot_file();
    if (!file)
        return "";
    int16_t written = write_png(file, palette);
    if (std::fclose(file) != 0 || !written) {
        std::remove(shot_name);
        return "";
    }
    return shot_name;
}
