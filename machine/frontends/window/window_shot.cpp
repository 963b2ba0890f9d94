// The screenshot key: the shown picture as a four-colour PNG in the current
// folder, named by program, date and time, and a notice of where it went.
#include "window.h"
#include "machine.h"

#include "say.h"
#include "shade_png.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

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
            std::snprintf(shot_name, sizeof shot_name, "%s-%s.png", program_invocation_short_name,
                          stamp);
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

// The shown picture in the palette's colours.
static int16_t write_png(FILE* file, const ShadeColour* palette)
{
    ShadePicture picture = {uint32_t(SCREEN_WIDTH), uint32_t(SCREEN_HEIGHT), {}};
    picture.shades.resize(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
    for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
        for (int32_t x = 0; x < SCREEN_WIDTH; ++x)
            picture.shades[size_t(y) * SCREEN_WIDTH + x] =
                uint8_t(screen_shade_at(machine_screen(), x, y));
    std::vector<uint8_t> png;
    return shade_png_encode(picture, palette, png) &&
           std::fwrite(png.data(), 1, png.size(), file) == png.size();
}

// The name written, or an empty string when it failed.
static const char* save_screenshot(const ShadeColour* palette)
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

// Where a file in the current folder is: the whole path, or only the name
// when the path would not fit the line.
static std::string where_written(const char* name)
{
    const size_t LONGEST = 60;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return name;
    std::string path = std::string(folder) + "/" + name;
    return path.size() <= LONGEST ? path : name;
}

void window_take_screenshot()
{
    const char* name = save_screenshot(window_palette());
    if (*name) {
        say_line((std::string("screenshot ") + name).c_str());
        window_show_notice("Screenshot saved: " + where_written(name));
    } else {
        say_line("screenshot not saved");
        window_show_notice("The screenshot could not be saved here");
    }
}
