// The window's own settings, MG_SCALE=N (a whole number, 1 to 16) and
// MG_PALETTE=lcd|grey, apart from SDL so that they can be checked alone.
#pragma once
#include "palette.h"

#include <cstdint>
#include <string>

const int32_t DEFAULT_SCALE = 2;
const int32_t MAX_SCALE = 16;

struct WindowSettings {
    int32_t scale;               // wanted; less when the desktop is smaller
    const ShadeColour* palette;
};

// The settings from the variables' texts (null or empty: the default); 0 on
// a bad one, why saying which and why.
int16_t window_settings_parse(const char* scale_text, const char* palette_text,
                              WindowSettings& settings, std::string& why);
