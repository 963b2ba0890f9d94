#include "window_settings.h"

#include "numbers.h"
#include "setting_table.h"

#include <cstring>

static int16_t parse_repeat(const char* text, WindowSettings& settings, std::string& why)
{
    if (!text || !*text)
        return 1;
    std::string given = text;
    size_t comma = given.find(',');
    if (given == "0") {
        settings.repeat_delay_ms = 0;
        return 1;
    }
    if (comma == std::string::npos ||
        !parse_decimal(given.substr(0, comma).c_str(), MAX_REPEAT_DELAY_MS, &settings.repeat_delay_ms) ||
        !parse_decimal(given.substr(comma + 1).c_str(), MAX_REPEAT_HZ, &settings.repeat_hz) ||
        settings.repeat_delay_ms < 1 || settings.repeat_hz < 1) {
        why = setting_refusal("MG_REPEAT", text);
        return 0;
    }
    return 1;
}

int16_t window_settings_parse(const char* scale_text, const char* palette_text, const char* repeat_text,
                              WindowSettings& settings, std::string& why)
{
    settings = {DEFAULT_SCALE, LCD_PALETTE, DEFAULT_REPEAT_DELAY_MS, DEFAULT_REPEAT_HZ};
    if (!parse_repeat(repeat_text, settings, why))
        return 0;
    if (scale_text && *scale_text) {
        uint64_t value = 0;
        if (!parse_decimal(scale_text, MAX_SCALE, &value) || value < 1) {
            why = setting_refusal("MG_SCALE", scale_text);
            return 0;
        }
        settings.scale = static_cast<int32_t>(value);
    }
    if (palette_text && *palette_text) {
        if (std::strcmp(palette_text, "grey") == 0 || std::strcmp(palette_text, "gray") == 0) {
            settings.palette = GREY_PALETTE;
        } else if (std::strcmp(palette_text, "lcd") != 0) {
            why = setting_refusal("MG_PALETTE", palette_text);
            return 0;
        }
    }
    return 1;
}
