#include "window_settings.h"

#include "numbers.h"
#include "printable.h"

#include <cstring>

int16_t window_settings_parse(const char* scale_text, const char* palette_text,
                              WindowSettings& settings, std::string& why)
{
    settings = {DEFAULT_SCALE, LCD_PALETTE};
    if (scale_text && *scale_text) {
        uint64_t value = 0;
        if (!parse_decimal(scale_text, MAX_SCALE, &value) || value < 1) {
            why = std::string("MG_SCALE=") + printable(scale_text, SHOWN_TEXT_MAX) +
                  ": not a whole scale from 1 to 16";
            return 0;
        }
        settings.scale = static_cast<int32_t>(value);
    }
    if (palette_text && *palette_text) {
        if (std::strcmp(palette_text, "grey") == 0 || std::strcmp(palette_text, "gray") == 0) {
            settings.palette = GREY_PALETTE;
        } else if (std::strcmp(palette_text, "lcd") != 0) {
            why = std::string("MG_PALETTE=") + printable(palette_text, SHOWN_TEXT_MAX) +
                  ": not lcd or grey";
            return 0;
        }
    }
    return 1;
}
