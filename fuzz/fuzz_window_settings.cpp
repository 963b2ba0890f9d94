// Any values of MG_SCALE, MG_PALETTE and MG_REPEAT (the bytes cut at each
// NUL, in turn): taken within bounds or refused with one line.
#include "fuzz_input.h"
#include "window_settings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> values = fuzz_split(data, size);
    const char* palette = values.size() > 1 ? values[1].c_str() : nullptr;
    const char* repeat = values.size() > 2 ? values[2].c_str() : nullptr;
    WindowSettings settings;
    std::string why;
    if (!window_settings_parse(values[0].c_str(), palette, repeat, settings, why)) {
        if (why.empty() || why.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    if (settings.scale < 1 || settings.scale > MAX_SCALE || !settings.palette ||
        settings.repeat_delay_ms > MAX_REPEAT_DELAY_MS || settings.repeat_hz < 1 ||
        settings.repeat_hz > MAX_REPEAT_HZ)
        std::abort();
    return 0;
}
