// The machine's start: the key script loaded, the recording begun and the
// frontend chosen from the settings before the program's own code runs, so
// a bad setting stops the program before it has done anything.
#include "clock.h"
#include "console_out.h"
#include "frontend.h"
#include "game_face.h"
#include "keyboard.h"
#include "open_frontend.h"
#include "pace.h"
#include "power.h"
#include "power_on_screen.h"
#include "printable.h"
#include "record.h"
#include "resume.h"
#include "run_files.h"
#include "save_report.h"
#include "say.h"
#include "script_run.h"
#include "settings.h"
#include "signals.h"
#include "start.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>

const int32_t WINDOW_SPEED = 6000;  // keyboard peeks a second on the handheld

static MachineSettings settings;

// A script's own clock and pair mode hold over the variables, so a
// recorded game replays as it was played whatever the shell has set.
static void take_script()
{
    script_run_load(settings.keys.c_str());
    ScriptSettings found;
    script_run_settings(found);
    if (found.clock_given) {
        settings.clock_fixed = true;
        settings.fixed_clock = found.clock;
    }
    if (found.pairs_given)
        settings.pairs = found.pairs;
}

// A file the setting would write that the run uses for another purpose.
static void refuse_written_twice(const char* variable, const std::string& path)
{
    if (const char* purpose = path.empty() ? nullptr : run_files_clash(path))
        refuse_run((std::string(variable) + "=" + path + ": the file " + purpose).c_str());
}

// The files the run reads and writes, noted before any is written: what the
// recording, the dump and the script's dumps write must be none of the others.
static void note_run_files(int argc, char** argv)
{
    static std::deque<std::string> purposes;  // kept for the run: a deque moves none it holds
    run_files_note("MG_KEYS reads", settings.keys);
    run_files_note("MG_SCREEN reads", settings.power_on_screen);
    const char* const* names = GAME_FACE.files ? GAME_FACE.files(argc, argv) : nullptr;
    for (int i = 0; names && names[i]; ++i) {
        purposes.push_back(std::string(GAME_FACE.name) + " keeps as " + names[i]);
        run_files_note(purposes.back().c_str(), names[i]);
    }
    run_files_note("the game in progress is kept in", resume_file_name());
    refuse_written_twice("MG_RECORD", settings.record);
    run_files_note("MG_RECORD writes", settings.record);
    refuse_written_twice("MG_SCREEN_DUMP", settings.screen_dump);
    run_files_note("MG_SCREEN_DUMP writes", settings.screen_dump);
}

// A recording fixes the clock at the second it starts, so that every read of
// the clock in the session gives what the replay's clock will give.
static void fix_clock_now()
{
    if (!settings.clock_fixed) {
        settings.clock_fixed = true;
        settings.fixed_clock = static_cast<uint32_t>(std::time(nullptr));
    }
}

static void start_recording()
{
    fix_clock_now();
    record_start(settings.record.c_str(), settings.fixed_clock, settings.pairs);
}

static const Frontend* find_frontend(const char* name)
{
    for (int i = 0; LINKED_FRONTENDS[i]; ++i)
        if (std::strcmp(LINKED_FRONTENDS[i]->name, name) == 0)
            return LINKED_FRONTENDS[i];
    return nullptr;
}

static void refuse_unknown(const char* display)
{
    std::string known;
    for (int i = 0; LINKED_FRONTENDS[i]; ++i)
        known += std::string(known.empty() ? "" : ", ") + LINKED_FRONTENDS[i]->name;
    refuse_run((std::string("MG_DISPLAY=") + printable(display, SHOWN_TEXT_MAX) +
                ": no such display (this build has: " + known + ")")
                   .c_str());
}

// A player's program built without a window, run with nothing to show and no
// key script, would end at once: at its first peek it says how to run it
// instead, as a window that cannot open says why.
static int16_t refuse_nothing_to_show(const MachineSettings&)
{
    refuse_run("this build has no window (SDL2 was not found when it was built); "
               "rebuild with SDL2 to play, or give keys with MG_KEYS=FILE");
}

static const Frontend NOTHING_TO_SHOW = {
    "no window", refuse_nothing_to_show, nullptr, nullptr, nullptr, nullptr, nullptr};

// MG_DISPLAY names the frontend; without it a key script runs headless and
// a player gets the first window frontend linked in.
static const Frontend* chosen_frontend()
{
    if (settings.display) {
        const Frontend* named = find_frontend(settings.display);
        if (!named)
            refuse_unknown(settings.display);
        return named;
    }
    if (!settings.keys.empty())
        return &FRONTEND_NONE;
    return LINKED_FRONTENDS[1] ? LINKED_FRONTENDS[1] : &NOTHING_TO_SHOW;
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

static bool at_end_set = false;

// The switch-off at exit, registered once, before anything can switch off.
static void set_at_end()
{
    if (!at_end_set)
        std::atexit(at_end);
    at_end_set = true;
}

// A player's window keeps the game in progress; a key script (another
// person's, say) neither makes nor takes the player's, unless told to.
static bool resume_wanted()
{
    if (settings.resume >= 0)
        return settings.resume == 1;
    return settings.keys.empty() && frontend_chosen()->hold_line;
}

// A game carried on brings its clock and pair mode; a new one is kept from
// its start with a fixed clock, as a recording is.
static void start_resume(int argc, char** argv, int32_t speed)
{
    ResumeFound found;
    if (!resume_wanted() || !resume_open(argc, argv, found))
        return;
    // A tick a second of machine time (what a power cut may lose: record.h).
    uint64_t tick_peeks = static_cast<uint64_t>(speed > 0 ? speed : WINDOW_SPEED);
    if (found.offered) {
        set_at_end();
        if (resume_ask()) {
            settings.clock_fixed = true;
            settings.fixed_clock = found.clock;
            settings.pairs = found.pairs;
            resume_carry_on(tick_peeks);
            return;
        }
    }
    fix_clock_now();
    resume_begin_new(settings.fixed_clock, settings.pairs, tick_peeks);
}

void machine_start(const MachineSettings& given, int argc, char** argv)
{
    settings = given;
    save_report_install();  // a record that cannot be saved is not lost without a word
    console_out_start();
    note_run_files(argc, argv);
    if (!settings.keys.empty())
        take_script();
    signals_install();
    power_set_dump_path(settings.screen_dump);
    if (!settings.power_on_screen.empty())
        power_on_screen_load(settings.power_on_screen.c_str());
    frontend_choose(chosen_frontend(), &settings);
    int32_t speed = chosen_speed();
    start_resume(argc, argv, speed);
    if (!settings.record.empty())
        start_recording();
    if (settings.clock_fixed)
        clock_fix(settings.fixed_clock);
    keyboard_set_pairs(settings.pairs);
    pace_set(speed, machine_now);
    set_at_end();
}
