// The window frontend (SDL's part of it, window_module.h): screen memory in
// an SDL window, presented from inside the keyboard peek; key and game pad
// events into the keyboard buffer; the pacing wait spent in SDL's event
// wait, so input wakes it. Pointer motion is of no use to the programs: it
// is never delivered.
#include "window.h"
#include "frontend.h"
#include "key_repeat.h"
#include "settings.h"

#include <cstdio>

const uint64_t PUMP_GAP_NS = 2000000ull;
const int PAUSED_LOOK_MS = 100;
const int PAUSED_FRAME_MS = 16;

static SDL_Window* window = nullptr;
static const ShadeColour* palette = LCD_PALETTE;
static uint64_t last_look = 0;     // when the screen was last held against the picture
static uint64_t last_pumped = 0;   // when SDL last read the window system's events
static bool signal_wakes = false;  // a signal wakes the event wait
static FirstWindow first_window = {nullptr, 0};

SDL_Window* window_sdl()
{
    return window;
}

const ShadeColour* window_palette()
{
    return palette;
}

// MG_SCALE, MG_PALETTE and MG_REPEAT, read with the other settings at start
// and refused only now that a window is to open.
static int16_t take_window_settings(const MachineSettings& settings)
{
    if (!settings.window_refused.empty())
        return window_refuse(settings.window_refused);
    palette = settings.window.palette;
    key_repeat_set_timing(settings.window.repeat_delay_ms, settings.window.repeat_hz);
    return 1;
}

// The window of the first picture, taken over; or one made now.
static SDL_Window* make_window(const MachineSettings& settings)
{
    if (first_window.display) {
        window_first_hold_input();
        SDL_Window* taken = SDL_CreateWindowFrom(reinterpret_cast<const void*>(first_window.window));
        if (taken)
            window_select_own_events(taken);
        window_first_hand_on();
        return taken;
    }
    int32_t scale = window_fitting_scale(settings.window.scale);
    SDL_Window* made =
        SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (made)
        SDL_SetWindowMinimumSize(made, SCREEN_WIDTH, SCREEN_HEIGHT);
    return made;
}

// The first picture as soon as can be; what it does not need comes after it.
static int16_t window_open(const MachineSettings& settings)
{
    if (!take_window_settings(settings) || !window_start_video())
        return 0;
    window = make_window(settings);
    if (!window || !window_picture_attach(window, palette)) {
        std::string why = std::string("SDL: ") + SDL_GetError();
        SDL_Quit();
        window = nullptr;
        return window_cannot_open(why);
    }
    window_wake_start(machine_now());
    window_set_title();
    window_refuse_pointer_motion(window);
    player_keys_load();
    window_set_icon(window);
    window_pads_start();
    signal_wakes = window_signal_wake_start();
    return 1;
}

// The window goes with the program's connection to the display. Taking SDL
// down here would race SDL's own wake-up message to the window, sent on a
// second connection: a window destroyed first turns it into an X error, and
// Xlib ends the program with status 1 instead of the player's 0.
static void window_close()
{
    window = nullptr;
}

// At most one present a display frame, and only of a changed screen; while
// the machine makes up time, at every look, so that a change then is timed
// to its batch and shown at once.
static void present_if_due()
{
    uint64_t now = machine_now();
    if (window_present_too_soon(now) && !window_making_up(now))
        return;
    last_look = now;
    if (window_picture_present_changes(window))
        window_wake_presented(now, true);
}

// What falls due with time: a held key's repeat, a notice's end, the snap
// after a resize.
static void run_timers(uint64_t now)
{
    uint16_t key = key_repeat_due(now, machine_keys_waiting() == 0);
    if (key) {
        machine_post_key(key);
        window_wake_key(now);
    }
    window_notice_timer(now);
    window_snap_timer(now);
}

// Paused, the machine sleeps until an event; with the help up and a pad
// there, its buttons (read at our pace, not by SDL) must close it, so the
// pads are read a frame apart, as is the clock while a resize may snap.
static void wait_while_paused()
{
    SDL_Event event;
    bool read_pads = window_help_shown() && window_pads_open() > 0;
    // Without the signal thread a signal wakes no event wait: then the machine looks this often.
    int timeout = read_pads || window_snap_at() ? PAUSED_FRAME_MS : signal_wakes ? -1 : PAUSED_LOOK_MS;
    if (SDL_WaitEventTimeout(&event, timeout))
        window_on_event(event);
    window_snap_timer(machine_now());  // a resize let go while paused
    if (read_pads)
        window_pads_read(machine_now(), true);
}

// The wait has just read the window system's events; reading them again
// costs a round of system calls, so that is done here only when no wait has
// done it for a while (a program running behind its pace). Likewise the
// screen is looked at before each wait, and here only when no wait has
// looked at it for most of a frame.
static void window_pump()
{
    uint64_t now = machine_now();
    if (now - last_pumped >= PUMP_GAP_NS) {
        SDL_PumpEvents();
        last_pumped = now;
    }
    window_pads_read(now, false);
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        window_on_event(event);
    while (window_paused() && !machine_signal_pending())
        wait_while_paused();
    run_timers(machine_now());
    if (now - last_look >= window_frame_ns() * 3 / 4 || window_making_up(now))
        present_if_due();
    else
        window_wake_time_change(now);
}

static void window_wait_until(uint64_t deadline)
{
    present_if_due();
    uint64_t now = machine_now();
    if (deadline <= now)
        return;
    uint64_t wake = window_wake_time(deadline, now);
    SDL_WaitEventTimeout(nullptr, static_cast<int>((wake - now + NS_PER_MS - 1) / NS_PER_MS));
    last_pumped = machine_now();
}

// A notice comes only once the window is open: a report before it is on standard error alone.
static void window_notice(const char* text)
{
    if (window)
        window_show_notice(text);
}

static void window_hold(const char* text, uint16_t click_key)
{
    window_hold_line(text, click_key);
}

static const Frontend SDL_WINDOW = {"sdl",        window_open,   window_pump, window_wait_until,
                                    window_close, window_notice, window_hold};

// The one entry of this shared object: the program's part of the window
// (window_load.cpp) calls it once, with the first picture's window if any.
extern "C" __attribute__((visibility("default"))) const Frontend*
window_module_frontend(const FirstWindow* first)
{
    first_window = *first;
    return &SDL_WINDOW;
}
