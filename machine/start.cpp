#include "start.h"

#include "keyboard.h"
#include "pace.h"
#include "power.h"
#include "record.h"
#include "script_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

const int32_t WINDOW_SPEED = 6000;  // keyboard peeks a second on the handheld

static MachineSettings settings;
static const Frontend* chosen_frontend = nullptr;  // by the settings, at start
static const Frontend* frontend = nullptr;         // once open

const MachineSettings& machine_settings()
{
    return settings;
}

static const Frontend* find_frontend(const char* name)
{
    for (int i = 0; LINKED_FRONTENDS[i]; ++i)
        if (std::strcmp(LINKED_FRONTENDS[i]->name, name) == 0)
            return LINKED_FRONTENDS[i];
    return nullptr;
}

// MG_DISPLAY names the frontend; without it a key script runs headless and
// a player gets the first window frontend linked in.
static const Frontend* choose_frontend()
{
    if (settings.display) {
        const Frontend* chosen = find_frontend(settings.display);
        if (!chosen) {
            std::string known;
            for (int i = 0; LINKED_FRONTENDS[i]; ++i)
                known += std::string(known.empty() ? "" : ", ") + LINKED_FRONTENDS[i]->name;
            settings_refuse((std::string("MG_DISPLAY=") + settings.display +
                             ": no such display (this build has: " + known + ")").c_str());
        }
        return chosen;
    }
    if (!settings.keys && LINKED_FRONTENDS[0] && LINKED_FRONTENDS[1])
        return LINKED_FRONTENDS[1];
    return &FRONTEND_NONE;
}

// A player's program built without a window, run with nothing to show and no
// key script, would end at once: it says how to run it instead.
static void refuse_nothing_to_show()
{
    if (LINKED_FOR_PLAYER && chosen_frontend == &FRONTEND_NONE && !settings.display &&
        !settings.keys)
        settings_refuse("this build has no window (SDL2 was not found when it was built); "
                        "rebuild with SDL2 to play, or give keys with MG_KEYS=FILE");
}

const Frontend* machine_open_frontend()
{
    if (frontend)
        return frontend;
    refuse_nothing_to_show();
    if (chosen_frontend->open && !chosen_frontend->open())
        std::exit(2);
    frontend = chosen_frontend;
    machine_reset_pace();
    return frontend;
}

const Frontend* machine_frontend()
{
    return frontend;
}

void start_use_frontend(const Frontend* given)
{
    frontend = given;
}

bool machine_headless()
{
    return frontend == &FRONTEND_NONE;
}

static void at_end()
{
    power_at_end();
}

// A script's own clock and pair mode hold over the variables, so a
// recorded game replays as it was played whatever the shell has set.
static void take_script(const char* path)
{
    script_run_load(path);
    ScriptSettings found;
    script_run_settings(found);
    if (found.clock_given) {
        settings.clock_fixed = true;
        settings.fixed_clock = found.clock;
    }
    if (found.pairs_given)
        settings.pair_mode = found.pairs;
}

// A recording fixes the clock at the second it starts, so that every read of
// the clock in the session gives what the replay's clock will give.
static void start_recording()
{
    if (!settings.clock_fixed) {
        settings.clock_fixed = true;
        settings.fixed_clock = static_cast<uint32_t>(std::time(nullptr));
    }
    record_start(settings.record, settings.fixed_clock, settings.pair_mode);
}

// Headless runs go as fast as they can unless told a speed; a player gets
// the handheld's pace.
static int32_t chosen_speed()
{
    if (settings.speed_given)
        return settings.speed;
    return chosen_frontend == &FRONTEND_NONE ? 0 : WINDOW_SPEED;
}

// Settings are read before the program's own code runs, so a bad one stops
// it before it has done anything.
static int start_machine()
{
    settings_read(settings);
    if (settings.keys)
        take_script(settings.keys);
    if (settings.record)
        start_recording();
    keyboard_set_pair_mode(settings.pair_mode);
    power_set_dump_path(settings.screen_dump);
    chosen_frontend = choose_frontend();
    pace_set_speed(chosen_speed());
    std::atexit(at_end);
    return 0;
}

static int machine_started = start_machine();
