// The window's own settings, MG_SCALE=N (a whole number, 1 to 16),
// MG_PALETTE=lcd|grey and MG_REPEAT=DELAY_MS,RATE_HZ (or 0 for no key
// repeat), apart from SDL so that they can be checked alone.
#pragma once
#include "palette.h"

#include <cstdint>
#include <string>

const int32_t DEFAULT_SCALE = 2;
const int32_t MAX_SCALE = 16;
const uint64_t DEFAULT_REPEAT_DELAY_MS = 170;  // quick enough to steer a falling piece
const uint64_t DEFAULT_REPEAT_HZ = 30;
const uint64_t MAX_REPEAT_DELAY_MS = 5000;
const uint64_t MAX_REPEAT_HZ = 100;

struct WindowSettings {
    int32_t scale;  // wanted; less when the desktop is smaller
    const ShadeColour* palette;
    uint64_t repeat_delay_ms;  // 0: keys do not repeat
    uint64_t repeat_hz;
};

// The settings from the variables' texts (null or empty: the default); 0 on
// a bad one, why saying which and why.
int16_t window_settings_parse(const char* scale_text, const char* palette_text, const char* repeat_text,
                              WindowSettings& settings, std::string& why);
