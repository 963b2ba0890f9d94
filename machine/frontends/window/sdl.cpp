// The window frontend: screen memory in an SDL window, presented from inside
// the keyboard peek; key and game controller events into the keyboard
// buffer; the pacing wait spent in SDL's event wait, so input wakes it.
// Pointer motion is of no use to the programs: it is never delivered.
#include "sdl.h"
#include "frontend.h"
#include "pc_keys.h"
#include "say.h"
#include "settings.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(WINDOW_HAS_XLIB)
#include <X11/extensions/XInput2.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

const int32_t DEFAULT_REFRESH_HZ = 60;
const uint64_t PUMP_GAP_NS = 2000000ull;
const uint64_t PAD_GAP_NS = 8000000ull;
const uint64_t NOTICE_NS = 3000000000ull;      // how long a notice stays up
const uint64_t SNAP_AFTER_NS = 400000000ull;   // a resize at rest this long is let go
const uint32_t PAD_SOURCE = 0x10000;           // pad buttons apart from scan codes in the repeat
const int PAUSED_LOOK_MS = 100;

static SDL_Window* window = nullptr;
static const ShadeColour* palette = LCD_PALETTE;
static int32_t wanted_scale = DEFAULT_SCALE;
static uint64_t frame_ns = 0;
static uint64_t present_gap_ns = 0;   // three quarters of a display frame
static uint64_t first_frame = 0;      // frame ticks count from here
static uint64_t last_present = 0;
static uint64_t last_look = 0;        // when the screen was last held against the picture
static uint64_t last_pumped = 0;      // when SDL last read the window system's events
static uint64_t last_pad_read = 0;
static int32_t pads_open = 0;
static bool signal_wakes = false;     // a signal wakes the event wait
static bool paused = false;           // the machine's clock stopped: focus lost or help shown
static bool focus_lost = false;
static bool help_shown = false;
static uint64_t notice_until = 0;     // a notice is up until then, 0 for none
static uint64_t snap_at = 0;          // when to snap a resized window to a whole scale, 0: none
static int snapped_from[2] = {0, 0};  // the size the last snap was asked from
enum LastPress { PRESS_NONE, PRESS_FRESH, PRESS_REPEAT };
static LastPress last_press = PRESS_NONE;  // the event just before: its text belongs to it
static uint32_t last_press_code = 0;
static char notice_text[128];
static char held_text[128];           // a line held up by the machine, empty for none
static uint16_t held_click_key = 0;   // what a click on it posts
static const WindowPad* given_pad = nullptr;

void window_give_pad(const WindowPad* pad)
{
    given_pad = pad;
}

static int16_t refuse(const std::string& why)
{
    say_line(why.c_str());
    return 0;
}

static int16_t no_window(const std::string& why)
{
    return refuse("cannot open a window (" + why + "); use MG_DISPLAY=none to run without one");
}

// MG_SCALE, MG_PALETTE and MG_REPEAT, read with the other settings at start
// and refused only now that a window is to open.
static int16_t take_window_settings(const MachineSettings& settings)
{
    if (!settings.window_refused.empty())
        return refuse(settings.window_refused);
    wanted_scale = settings.window.scale;
    palette = settings.window.palette;
    uint64_t delay = settings.window.repeat_delay_ms;
    repeat_set_timing(delay * NS_PER_MS, delay ? NS_PER_S / settings.window.repeat_hz : 0);
    return 1;
}

static bool named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// The offscreen and dummy drivers start without a display and show nothing.
static int16_t start_video()
{
    bool display_named = named("DISPLAY") || named("WAYLAND_DISPLAY");
    if (!display_named && !named("SDL_VIDEODRIVER"))
        return no_window("no display: DISPLAY is not set");
    if (!named("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // no Wayland probe: quicker, and no noise from it
    // With no session bus named, the bus library would start one (a fork and
    // an exec) only to find no input method on it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // The keys the machine knows need no compose sequences; reading the
    // half-megabyte compose table would be a third of the start-up.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL: quicker first frame, less memory
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");     // pads are read at our pace, not every pump
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");        // the machine's own switch off, in every frontend
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return no_window(std::string("SDL: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        SDL_Quit();
        return no_window(std::string("no display: SDL found only the ") + (driver ? driver : "no") +
                         " video driver");
    }
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    return 1;
}

// The given scale, made smaller until the window fits the desktop.
static int32_t fitting_scale(int32_t scale)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return scale;
    while (scale > 1 && (SCREEN_WIDTH * scale > usable.w || SCREEN_HEIGHT * scale > usable.h))
        --scale;
    return scale;
}

static void measure_frame()
{
    SDL_DisplayMode mode;
    int32_t hz = DEFAULT_REFRESH_HZ;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    frame_ns = NS_PER_S / static_cast<uint64_t>(hz);
    present_gap_ns = frame_ns * 3 / 4;
}

// SDL reads pointer motion only to drop it; an X server told not to send it
// cannot wake the program with it. SDL also asks for XInput motion, over the
// window (for touch) and raw over the whole screen (for a relative mouse
// mode); no program here uses either.
static void refuse_pointer_motion()
{
#if defined(SDL_VIDEO_DRIVER_X11) && defined(WINDOW_HAS_XLIB)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return;
    const long motion = PointerMotionMask | ButtonMotionMask | Button1MotionMask | Button2MotionMask |
                        Button3MotionMask | Button4MotionMask | Button5MotionMask;
    XSelectInput(info.info.x11.display, info.info.x11.window, attributes.your_event_mask & ~motion);
    unsigned char none[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask raw = {XIAllMasterDevices, static_cast<int>(sizeof(none)), none};
    XISelectEvents(info.info.x11.display, DefaultRootWindow(info.info.x11.display), &raw, 1);
    XISelectEvents(info.info.x11.display, info.info.x11.window, &raw, 1);
#endif
}

static void set_title()
{
    std::string title = program_invocation_short_name;
    if (help_shown)
        title += " (paused: any key goes on)";
    else if (paused)
        title += " (paused: click to go on)";
    else
        title += " (F1: help)";
    SDL_SetWindowTitle(window, title.c_str());
}

static int16_t sdl_open(const MachineSettings& settings)
{
    if (!take_window_settings(settings) || !start_video())
        return 0;
    player_keys_load();
    int32_t scale = fitting_scale(wanted_scale);
    window = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale,
                              SDL_WINDOW_RESIZABLE);
    if (!window || !picture_attach(window, palette)) {
        std::string why = std::string("SDL: ") + SDL_GetError();
        SDL_Quit();
        return no_window(why);
    }
    SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    set_title();
    refuse_pointer_motion();
    measure_frame();
    last_present = first_frame = machine_now();
    // The icon and the pads come after the first frame is up, to keep start-up short.
    set_window_icon(window);
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (given_pad)
        given_pad->open();
    signal_wakes = signal_wake_start();
    return 1;
}

// The window goes with the program's connection to the display. Taking SDL
// down here would race SDL's own wake-up message to the window, sent on a
// second connection: a window destroyed first turns it into an X error, and
// Xlib ends the program with status 1 instead of the player's 0.
static void sdl_close()
{
    window = nullptr;
}

static void post_key(uint16_t key)
{
    if (key == 0)
        return;
    machine_post_key(key);
}

static void toggle_fullscreen()
{
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

// The overlay for the state the window is in, drawn afresh: the help sheet,
// else the paused line, else a notice; the screen is dimmed while paused.
static void show_overlays()
{
    overlay_clear();
    if (help_shown && keys_sheet_shown())
        overlay_keys_sheet();
    else if (help_shown)
        overlay_window_sheet();
    else if (focus_lost)
        overlay_paused_line("Paused: click the window to go on");
    else if (held_text[0])
        overlay_paused_line(held_text);
    else if (notice_until)
        overlay_notice(notice_text);
    picture_redraw(window, paused);
}

static void show_notice(const std::string& text)
{
    std::snprintf(notice_text, sizeof notice_text, "%s", text.c_str());
    notice_until = machine_now() + NOTICE_NS;
    show_overlays();
}

// Where a file in the current folder is: the whole path, or only the name
// when the path would not fit the line.
static std::string where_written(const char* name)
{
    const size_t LONGEST = 60;
    char folder[4096];
    if (!getcwd(folder, sizeof folder))
        return name;
    std::string path = std::string(folder) + "/" + name;
    return path.size() <= LONGEST ? path : name;
}

static void take_screenshot()
{
    const char* name = save_screenshot(palette);
    if (*name) {
        say_line((std::string("screenshot ") + name).c_str());
        show_notice("Screenshot saved: " + where_written(name));
    } else {
        say_line("screenshot not saved");
        show_notice("The screenshot could not be saved here");
    }
}

static void show_help();
static void close_help();

// With the help up: F2 opens the player's keys over it; there, a key goes
// to that sheet (a character's as its text) and Esc goes back to the game;
// any other key closes the help. None of them goes to the program.
static void on_sheet_keydown(const SDL_Keysym& keysym)
{
    last_press = PRESS_REPEAT;
    if (keys_sheet_shown() && keysym.scancode != SDL_SCANCODE_ESCAPE) {
        uint16_t key = keysym.scancode == SDL_SCANCODE_BACKSPACE ? PC_KEY_BACKSPACE
                       : keysym.scancode == SDL_SCANCODE_TAB     ? PC_KEY_TAB
                                                                 : key_of_keydown(keysym);
        if (key)
            keys_sheet_key(key);
        else
            last_press = PRESS_FRESH;
        show_overlays();
    } else if (keysym.scancode == SDL_SCANCODE_F2 && !keys_sheet_shown()) {
        keys_sheet_open();
        show_overlays();
    } else {
        close_help();
    }
}

// The fullscreen, screenshot and help keys are the machine's; the rest go
// to the program. The desktop's own repeat of a held key is not passed on:
// the window repeats keys itself (sdl_repeat.cpp).
static void on_keydown(const SDL_KeyboardEvent& event)
{
    SDL_Scancode code = event.keysym.scancode;
    bool alt_enter = code == SDL_SCANCODE_RETURN && (event.keysym.mod & KMOD_ALT);
    last_press = event.repeat ? PRESS_REPEAT : PRESS_FRESH;
    last_press_code = code;
    if (event.repeat)
        return;
    if (help_shown) {   // the key that closes the sheet goes no further
        on_sheet_keydown(event.keysym);
    } else if (code == SDL_SCANCODE_F11 || alt_enter) {
        toggle_fullscreen();
    } else if (code == SDL_SCANCODE_F12) {
        take_screenshot();
    } else if (code == SDL_SCANCODE_F1) {
        show_help();
    } else {
        uint16_t key = player_key_map(key_of_keydown(event.keysym));
        post_key(key);
        repeat_press(code, key, machine_now());
    }
}

// A character key's value comes as text just after its press.
static void on_text(const char* text, LastPress press)
{
    if (press == PRESS_FRESH && keys_sheet_shown()) {
        keys_sheet_key(key_of_text(text));
        show_overlays();
    }
    if (press == PRESS_REPEAT || help_shown)
        return;
    uint16_t key = player_key_map(key_of_text(text));
    post_key(key);
    if (press == PRESS_FRESH)
        repeat_set_key(last_press_code, key);
}

// Back shows the help; with the help up, any button closes it.
static void on_pad_button(uint8_t button)
{
    if (keys_sheet_shown() && button != SDL_CONTROLLER_BUTTON_BACK) {
        keys_sheet_pad(button);
        show_overlays();
    } else if (help_shown) {
        close_help();
    } else if (button == SDL_CONTROLLER_BUTTON_BACK) {
        show_help();
    } else {
        uint16_t key = player_pad_map(button);
        post_key(key);
        repeat_press(PAD_SOURCE + button, key, machine_now());
    }
}

// The machine's clock stops with the window's focus and while the help is
// up; the screen is brought up to date first, so the paused picture is the
// screen memory (dimmed, under the overlay).
static void update_pause()
{
    bool was_paused = paused;
    if (!was_paused)
        picture_present_changes(window);
    paused = focus_lost || help_shown;
    last_present = machine_now();
    repeat_stop();
    notice_until = 0;
    set_title();
    show_overlays();
    if (was_paused && !paused)
        machine_reset_pace();
}

static void show_help()
{
    help_shown = true;
    update_pause();
}

static void close_help()
{
    help_shown = false;
    keys_sheet_close();
    update_pause();
}

static void set_focus_lost(bool lost)
{
    if (focus_lost == lost)
        return;
    focus_lost = lost;
    update_pause();
}

// A window a player has resized (not fullscreen, not maximised) snaps to the
// whole scale nearest its size once the resize has come to rest, no larger
// than the desktop.
static void snap_to_scale()
{
    snap_at = 0;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width == snapped_from[0] && height == snapped_from[1])
        return;   // the window manager keeps this size (a tiling one): no fight over it
    int32_t across = (2 * width + SCREEN_WIDTH) / (2 * SCREEN_WIDTH);   // rounded
    int32_t down = (2 * height + SCREEN_HEIGHT) / (2 * SCREEN_HEIGHT);
    int32_t nearest = across < down ? across : down;
    int32_t largest = fitting_scale(MAX_SCALE);
    nearest = nearest < 1 ? 1 : nearest > largest ? largest : nearest;
    if (width == SCREEN_WIDTH * nearest && height == SCREEN_HEIGHT * nearest) {
        snapped_from[0] = snapped_from[1] = 0;   // snapped: the next resize may snap again
        return;
    }
    snapped_from[0] = width;
    snapped_from[1] = height;
    SDL_SetWindowSize(window, SCREEN_WIDTH * nearest, SCREEN_HEIGHT * nearest);
}

static void on_window_event(const SDL_WindowEvent& event)
{
    if (event.event == SDL_WINDOWEVENT_EXPOSED) {
        picture_present_all(window);
    } else if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        picture_attach(window, palette);
        snap_at = machine_now() + SNAP_AFTER_NS;
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        set_focus_lost(true);
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        set_focus_lost(false);
    } else if (event.event == SDL_WINDOWEVENT_CLOSE) {
        machine_power_off(0);
    }
}

// A click on the machine's held line (its one box) answers it.
static void on_click(const SDL_MouseButtonEvent& event)
{
    int32_t x = 0, y = 0;
    if (!held_text[0] || !held_click_key || paused || overlay_box_count() != 1 ||
        !picture_point(event.x, event.y, x, y))
        return;
    const OverlayBox& box = overlay_box_at(0);
    if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)
        post_key(held_click_key);
}

static void on_pad_removed(SDL_JoystickID which)
{
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(which);
    if (!pad)
        return;
    SDL_GameControllerClose(pad);
    --pads_open;
}

static void on_event(const SDL_Event& event)
{
    LastPress press = last_press;
    last_press = PRESS_NONE;
    switch (event.type) {
    case SDL_QUIT:
        machine_power_off(0);
        break;
    case SDL_KEYDOWN:
        on_keydown(event.key);
        break;
    case SDL_KEYUP:
        repeat_release(event.key.keysym.scancode);
        break;
    case SDL_TEXTINPUT:
        on_text(event.text.text, press);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        on_pad_button(event.cbutton.button);
        break;
    case SDL_CONTROLLERBUTTONUP:
        repeat_release(PAD_SOURCE + event.cbutton.button);
        break;
    case SDL_MOUSEBUTTONDOWN:
        on_click(event.button);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameControllerOpen(event.cdevice.which))
            ++pads_open;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        on_pad_removed(event.cdevice.which);
        break;
    case SDL_WINDOWEVENT:
        on_window_event(event.window);
        break;
    default:
        break;
    }
}

// At most one present a display frame, and only of a changed screen.
static void present_if_due()
{
    uint64_t now = machine_now();
    if (now - last_present < present_gap_ns)
        return;
    last_look = now;
    if (picture_present_changes(window))
        last_present = now;
}

// What falls due with time: a held key's repeat, a notice's end, the snap
// after a resize, a given pad's next press.
static void run_timers(uint64_t now)
{
    uint16_t key = repeat_due(now, machine_keys_waiting() == 0);
    if (key)
        post_key(key);
    if (notice_until && now >= notice_until) {
        notice_until = 0;
        show_overlays();
    }
    if (snap_at && now >= snap_at)
        snap_to_scale();
    if (given_pad)
        given_pad->play(now);
}

// Paused, the machine sleeps until an event; with the help up and a pad
// there, its buttons (read at our pace, not by SDL) must close it, so the
// pads are read a frame apart, as is the clock while a resize may snap.
static void wait_while_paused()
{
    SDL_Event event;
    bool read_pads = help_shown && pads_open > 0;
    // Without the signal thread a signal wakes no event wait: then the machine looks this often.
    int timeout = read_pads || snap_at ? 16 : signal_wakes ? -1 : PAUSED_LOOK_MS;
    bool event_came = SDL_WaitEventTimeout(&event, timeout);
    if (event_came)
        on_event(event);
    if (snap_at && machine_now() >= snap_at)   // a resize let go while paused
        snap_to_scale();
    if (read_pads) {
        if (given_pad)
            given_pad->play(machine_now());
        SDL_GameControllerUpdate();
    }
}

// The wait has just read the window system's events; reading them again
// costs a round of system calls, so that is done here only when no wait has
// done it for a while (a program running behind its pace). Likewise the
// screen is looked at before each wait, and here only when no wait has
// looked at it for most of a frame.
static void sdl_pump()
{
    uint64_t now = machine_now();
    if (now - last_pumped >= PUMP_GAP_NS) {
        SDL_PumpEvents();
        last_pumped = now;
    }
    if (now - last_pad_read >= PAD_GAP_NS) {
        SDL_GameControllerUpdate();
        last_pad_read = now;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        on_event(event);
    while (paused && !machine_signal_pending())
        wait_while_paused();
    run_timers(machine_now());
    if (now - last_look >= present_gap_ns)
        present_if_due();
}

// Nothing the machine does can be seen sooner than the next display frame,
// so it sleeps until the frame tick at or after the deadline and then
// catches up at once: one wake-up a frame instead of one a batch. What was
// drawn since a present just made is shown at the next present's moment,
// and an open pad, which wakes no wait, is read once a frame.
static uint64_t wake_time(uint64_t deadline, uint64_t now)
{
    if (now - last_present < present_gap_ns && deadline > last_present + present_gap_ns)
        deadline = last_present + present_gap_ns;
    if (pads_open > 0 && deadline > now + frame_ns)
        deadline = now + frame_ns;
    uint64_t frames = (deadline - first_frame + frame_ns - 1) / frame_ns;
    return first_frame + frames * frame_ns;
}

static void sdl_wait_until(uint64_t deadline)
{
    uint64_t repeat_at = repeat_next();   // a held key's repeat wakes the wait
    if (repeat_at && repeat_at < deadline)
        deadline = repeat_at;
    present_if_due();
    uint64_t now = machine_now();
    if (deadline <= now)
        return;
    uint64_t ms = (wake_time(deadline, now) - now + NS_PER_MS - 1) / NS_PER_MS;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    last_pumped = machine_now();
}

static void sdl_hold_line(const char* text, uint16_t click_key)
{
    std::snprintf(held_text, sizeof held_text, "%s", text ? text : "");
    held_click_key = click_key;
    if (window)
        show_overlays();
}

// A notice comes only once the window is open: a report before it is on standard error alone.
static void sdl_notice(const char* text)
{
    if (window)
        show_notice(text);
}

extern const Frontend FRONTEND_SDL = {"sdl", sdl_open, sdl_pump, sdl_wait_until, sdl_close,
                                      sdl_notice, sdl_hold_line};
