#include "settings.h"

#include "numbers.h"
#include "printable.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const uint64_t MAX_SPEED = 100000000u;

void settings_refuse(const char* why)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, printable_line(why).c_str());
    std::exit(SETTINGS_REFUSED_STATUS);
}

// A variable that is set and not empty, or null.
static const char* setting(SettingLookup look_up, const char* name)
{
    const char* value = look_up(name);
    return value && *value ? value : nullptr;
}

static int16_t number_setting(const char* name, const char* text, uint64_t limit,
                              const char* meaning, uint64_t& value, std::string& why)
{
    value = 0;
    if (parse_decimal(text, limit, &value))
        return 1;
    why = std::string(name) + "=" + printable(text, SHOWN_TEXT_MAX) + ": not " + meaning;
    return 0;
}

int16_t settings_parse(SettingLookup look_up, MachineSettings& settings, std::string& why)
{
    settings.display = setting(look_up, "MG_DISPLAY");
    settings.keys = setting(look_up, "MG_KEYS");
    settings.screen_dump = setting(look_up, "MG_SCREEN_DUMP");
    settings.power_on_screen = setting(look_up, "MG_SCREEN");
    settings.record = setting(look_up, "MG_RECORD");
    const char* time_text = setting(look_up, "MG_TIME");
    uint64_t value = 0;
    settings.clock_fixed = time_text != nullptr;
    if (time_text &&
        !number_setting("MG_TIME", time_text, 0xFFFFFFFFu, "a number of seconds", value, why))
        return 0;
    settings.fixed_clock = static_cast<uint32_t>(value);
    const char* vorma = setting(look_up, "MG_VORMA");
    settings.pair_mode = !vorma || std::strcmp(vorma, "0") != 0;
    const char* speed_text = setting(look_up, "MG_SPEED");
    settings.speed_given = speed_text != nullptr;
    value = 0;
    if (speed_text &&
        !number_setting("MG_SPEED", speed_text, MAX_SPEED, "a number of peeks per second", value,
                        why))
        return 0;
    settings.speed = static_cast<int32_t>(value);
    return 1;
}

static const char* environment(const char* name)
{
    return std::getenv(name);
}

void settings_read(MachineSettings& settings)
{
    std::string why;
    if (!settings_parse(environment, settings, why))
        settings_refuse(why.c_str());
}
