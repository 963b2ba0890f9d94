#include "settings.h"

#include "numbers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const uint64_t MAX_SPEED = 100000000u;

void settings_refuse(const char* why)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why);
    std::exit(SETTINGS_REFUSED_STATUS);
}

// A variable that is set and not empty, or null.
static const char* setting(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

static uint64_t number_setting(const char* name, const char* text, uint64_t limit, const char* meaning)
{
    uint64_t value = 0;
    if (!parse_decimal(text, limit, &value))
        settings_refuse((std::string(name) + "=" + text + ": not " + meaning).c_str());
    return value;
}

void settings_read(MachineSettings& settings)
{
    settings.display = setting("MG_DISPLAY");
    settings.keys = setting("MG_KEYS");
    settings.screen_dump = setting("MG_SCREEN_DUMP");
    settings.power_on_screen = setting("MG_SCREEN");
    settings.record = setting("MG_RECORD");
    const char* time_text = setting("MG_TIME");
    settings.clock_fixed = time_text != nullptr;
    settings.fixed_clock = time_text ? static_cast<uint32_t>(number_setting(
                               "MG_TIME", time_text, 0xFFFFFFFFu, "a number of seconds"))
                                     : 0;
    const char* vorma = setting("MG_VORMA");
    settings.pair_mode = !vorma || std::strcmp(vorma, "0") != 0;
    const char* speed_text = setting("MG_SPEED");
    settings.speed_given = speed_text != nullptr;
    settings.speed = speed_text ? static_cast<int32_t>(number_setting(
                         "MG_SPEED", speed_text, MAX_SPEED, "a number of peeks per second"))
                                : 0;
}
