#include "power_on_screen.h"

#include "file_read.h"
#include "machine.h"
#include "say.h"
#include "shade_png.h"

#include <string>
#include <vector>

// Room for any sensible PNG of the screen; a dump is exactly the memory.
const size_t MAX_PICTURE_FILE_BYTES = 16u << 20;

static std::string shown_name(const char* name)
{
    return std::string("MG_SCREEN=") + name + ": ";
}

// Every shown pixel from the picture; the hidden bytes stay blank.
static void show_picture(const ShadePicture& picture)
{
    uint8_t* screen = machine_screen();
    for (int32_t y = 0; y < SCREEN_HEIGHT; ++y)
        for (int32_t x = 0; x < SCREEN_WIDTH; ++x)
            screen_put_shade(screen, x, y, picture.shades[size_t(y) * SCREEN_WIDTH + x]);
}

static void load_picture(const char* name, const std::vector<uint8_t>& file)
{
    ShadePicture picture;
    std::string why;
    if (!shade_png_decode(file, uint64_t(SCREEN_WIDTH) * SCREEN_HEIGHT, nullptr, picture, why))
        refuse_run((shown_name(name) + why).c_str());
    if (picture.width != uint32_t(SCREEN_WIDTH) || picture.height != uint32_t(SCREEN_HEIGHT))
        refuse_run((shown_name(name) + "a picture of " + std::to_string(picture.width) + " x " +
                    std::to_string(picture.height) + " pixels; the screen is 640 x 240")
                       .c_str());
    show_picture(picture);
}

void power_on_screen_load(const char* name)
{
    std::vector<uint8_t> file;
    std::string why;
    if (!read_whole_file(name, MAX_PICTURE_FILE_BYTES, file, why))
        refuse_run((shown_name(name) + why).c_str());
    if (png_signature_at(file)) {
        load_picture(name, file);
    } else if (file.size() == size_t(MACHINE_SCREEN_BYTES)) {
        uint8_t* screen = machine_screen();
        for (size_t i = 0; i < file.size(); ++i)
            screen[i] = file[i];
    } else {
        refuse_run((shown_name(name) + std::to_string(file.size()) +
                    " bytes, neither a 65536-byte screen dump nor a 640 x 240 PNG")
                       .c_str());
    }
}
