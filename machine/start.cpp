#include "start.h"

#include "console_out.h"
#include "keyboard.h"
#include "pace.h"
#include "power.h"
#include "script_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool machine_headless()
{
    return frontend == &FRONTEND_NONE;
}

static void at_end()
{
    power_at_end();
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
    console_out_start();
    if (settings.keys)
        script_run_load(settings.keys);
    keyboard_set_pair_mode(settings.pair_mode);
    power_set_dump_path(settings.screen_dump);
    chosen_frontend = choose_frontend();
    pace_set_speed(chosen_speed());
    std::atexit(at_end);
    return 0;
}

static int machine_started = start_machine();
