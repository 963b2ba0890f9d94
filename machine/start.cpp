// The machine's start: settings read, the key script loaded and the frontend
// chosen before the program's own code runs, so a bad setting stops the
// program before it has done anything.
#include "clock.h"
#include "console_out.h"
#include "data_folder.h"
#include "frontend.h"
#include "keyboard.h"
#include "open_frontend.h"
#include "pace.h"
#include "power.h"
#include "power_on_screen.h"
#include "record.h"
#include "save_report.h"
#include "script_run.h"
#include "settings.h"
#include "signals.h"
#include "start.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>

const int32_t WINDOW_SPEED = 6000;  // keyboard peeks a second on the handheld

static MachineSettings settings;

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

// Both names lead to one existing file.
static bool same_file(const char* one, const char* other)
{
    struct stat a, b;
    return one && other && stat(one, &a) == 0 && stat(other, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The recording starts empty, so it must not be a file the run reads.
static void refuse_recording_over(const char* variable, const char* read)
{
    if (same_file(settings.record, read))
        settings_refuse((std::string("MG_RECORD=") + settings.record + ": the file " + variable +
                         " reads")
                            .c_str());
}

// A recording fixes the clock at the second it starts, so that every read of
// the clock in the session gives what the replay's clock will give.
static void start_recording()
{
    refuse_recording_over("MG_KEYS", settings.keys);
    refuse_recording_over("MG_SCREEN", settings.power_on_screen);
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
    return frontend_chosen() == &FRONTEND_NONE ? 0 : WINDOW_SPEED;
}

static void at_end()
{
    power_at_end();
}

void machine_start()
{
    std::string folder_error;
    if (LINKED_FOR_PLAYER && !enter_data_folder(folder_error))  // unit tests stay put
        settings_refuse(folder_error.c_str());
    settings_read(settings);
    save_report_install();  // a record that cannot be saved is not lost without a word
    console_out_start();
    if (settings.keys)
        take_script(settings.keys);
    if (LINKED_FOR_PLAYER)
        signals_install();  // a unit test stopped by a signal stops as usual
    if (settings.record)
        start_recording();
    if (settings.clock_fixed)
        clock_fix(settings.fixed_clock);
    keyboard_set_pair_mode(settings.pair_mode);
    power_set_dump_path(settings.screen_dump);
    if (settings.power_on_screen)
        power_on_screen_load(settings.power_on_screen);
    frontend_choose(settings.display, settings.keys != nullptr);
    pace_set_speed(chosen_speed());
    std::atexit(at_end);
}
