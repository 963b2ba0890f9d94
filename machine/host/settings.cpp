#include "settings.h"

#include "data_folder.h"
#include "numbers.h"
#include "printable.h"
#include "say.h"
#include "setting_table.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

const uint64_t MAX_SPEED = 100000000u;

// A variable that is set and not empty, or null.
static const char* setting(SettingLookup look_up, const char* name)
{
    const char* value = look_up(name);
    return value && *value ? value : nullptr;
}

static std::string text_setting(SettingLookup look_up, const char* name)
{
    const char* value = setting(look_up, name);
    return value ? value : "";
}

static int16_t number_setting(const char* name, const char* text, uint64_t limit, uint64_t& value,
                              std::string& why)
{
    value = 0;
    if (parse_decimal(text, limit, &value))
        return 1;
    why = setting_refusal(name, text);
    return 0;
}

// A switch (MG_VORMA, MG_RESUME): 0 or 1, and nothing else passes for either.
static int16_t switch_setting(const char* name, const char* text, bool& on, std::string& why)
{
    on = std::strcmp(text, "0") != 0;
    if (std::strcmp(text, "0") == 0 || std::strcmp(text, "1") == 0)
        return 1;
    why = setting_refusal(name, text);
    return 0;
}

int16_t settings_parse(SettingLookup look_up, MachineSettings& settings, std::string& why)
{
    settings.display = setting(look_up, "MG_DISPLAY");
    settings.keys = text_setting(look_up, "MG_KEYS");
    settings.screen_dump = text_setting(look_up, "MG_SCREEN_DUMP");
    settings.power_on_screen = text_setting(look_up, "MG_SCREEN");
    settings.record = text_setting(look_up, "MG_RECORD");
    settings.data = text_setting(look_up, "MG_DATA");
    settings.data_folder.clear();
    settings.window_refused.clear();
    window_settings_parse(look_up("MG_SCALE"), look_up("MG_PALETTE"), look_up("MG_REPEAT"),
                          settings.window, settings.window_refused);
    const char* time_text = setting(look_up, "MG_TIME");
    uint64_t value = 0;
    settings.clock_fixed = time_text != nullptr;
    if (time_text && !number_setting("MG_TIME", time_text, 0xFFFFFFFFu, value, why))
        return 0;
    settings.fixed_clock = static_cast<uint32_t>(value);
    const char* pairs = setting(look_up, "MG_VORMA");
    settings.pairs = true;
    if (pairs && !switch_setting("MG_VORMA", pairs, settings.pairs, why))
        return 0;
    const char* speed_text = setting(look_up, "MG_SPEED");
    settings.speed_given = speed_text != nullptr;
    value = 0;
    if (speed_text && !number_setting("MG_SPEED", speed_text, MAX_SPEED, value, why))
        return 0;
    settings.speed = static_cast<int32_t>(value);
    const char* resume = setting(look_up, "MG_RESUME");
    settings.resume = -1;
    bool resume_on = false;
    if (resume && !switch_setting("MG_RESUME", resume, resume_on, why))
        return 0;
    if (resume)
        settings.resume = resume_on ? 1 : 0;
    return 1;
}

static const char* environment(const char* name)
{
    return std::getenv(name);
}

static bool is_relative(const std::string& path)
{
    return !path.empty() && path[0] != '/';
}

// A path the player gave relative to the folder the game started in keeps
// pointing there once the game runs elsewhere. The folder is asked for only
// when a path is relative: one since removed, or deeper than a name can
// reach, stops no run whose paths are whole.
static void keep_start_folder(MachineSettings& settings)
{
    std::string* const paths[] = {&settings.keys, &settings.screen_dump, &settings.power_on_screen,
                                  &settings.record};
    bool relative = false;
    for (const std::string* path : paths)
        relative = relative || is_relative(*path);
    if (!relative)
        return;
    char start[4096];
    if (!getcwd(start, sizeof start))
        refuse_run((std::string("cannot tell the current folder: ") + std::strerror(errno)).c_str());
    for (std::string* path : paths)
        if (is_relative(*path))
            *path = std::string(start) + "/" + *path;
}

// An MG_ variable that is no setting is likely a typo: said, and the run goes on.
static void warn_of_strangers()
{
    for (char** entry = environ; *entry; ++entry) {
        std::string name(*entry, std::strcspn(*entry, "="));
        if (name.compare(0, 3, "MG_") != 0 || setting_row(name.c_str()))
            continue;
        const SettingRow* nearest = setting_nearest(name);
        std::string line = printable(name, SHOWN_TEXT_MAX) + " is no setting" +
                           (nearest ? std::string(" (") + nearest->name + "?)" : "") +
                           "; it is passed over";
        say_line(line.c_str());
    }
}

void settings_read(MachineSettings& settings)
{
    std::string why;
    warn_of_strangers();
    if (!settings_parse(environment, settings, why))
        refuse_run(why.c_str());
    if (!data_folder_choose(settings.data, settings.data_folder, why))
        refuse_run(why.c_str());
    if (!settings.data_folder.empty())
        keep_start_folder(settings);
}
