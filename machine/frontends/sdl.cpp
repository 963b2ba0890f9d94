// The window frontend: screen memory in an SDL window, presented from inside
// the keyboard peek; key and game controller events into the keyboard
// buffer; the pacing wait spent in SDL's event wait, so input wakes it.
// Pointer motion is of no use to the programs: it is never delivered.
#include "sdl.h"
#include "frontend.h"
#include "numbers.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(WINDOW_HAS_XLIB)
#include <X11/extensions/XInput2.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const int32_t DEFAULT_SCALE = 2;
const int32_t MAX_SCALE = 16;
const uint64_t NS_PER_MS = 1000000ull;
const int32_t DEFAULT_REFRESH_HZ = 60;
const uint64_t PUMP_GAP_NS = 2000000ull;
const uint64_t PAD_GAP_NS = 8000000ull;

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
static bool paused = false;

static int16_t refuse(const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    return 0;
}

static int16_t no_window(const std::string& why)
{
    return refuse("cannot open a window (" + why + "); use MG_DISPLAY=none to run without one");
}

// MG_SCALE=N (a whole number) and MG_PALETTE=lcd|grey.
static int16_t read_window_settings()
{
    const char* scale_text = std::getenv("MG_SCALE");
    if (scale_text && *scale_text) {
        uint64_t value = 0;
        if (!parse_decimal(scale_text, MAX_SCALE, &value) || value < 1)
            return refuse(std::string("MG_SCALE=") + scale_text + ": not a whole scale from 1 to 16");
        wanted_scale = static_cast<int32_t>(value);
    }
    const char* palette_text = std::getenv("MG_PALETTE");
    if (palette_text && *palette_text) {
        if (std::strcmp(palette_text, "grey") == 0 || std::strcmp(palette_text, "gray") == 0)
            palette = GREY_PALETTE;
        else if (std::strcmp(palette_text, "lcd") != 0)
            return refuse(std::string("MG_PALETTE=") + palette_text + ": not lcd or grey");
    }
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

// The wanted scale, made smaller until the window fits the desktop.
static int32_t fitting_scale()
{
    SDL_Rect usable;
    int32_t scale = wanted_scale;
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
    frame_ns = 1000000000ull / static_cast<uint64_t>(hz);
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
    if (paused)
        title += " (paused: click to go on)";
    SDL_SetWindowTitle(window, title.c_str());
}

static int16_t sdl_open()
{
    if (!read_window_settings() || !start_video())
        return 0;
    int32_t scale = fitting_scale();
    window = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale,
                              SDL_WINDOW_RESIZABLE);
    if (!window || !picture_attach(window, palette)) {
        std::string why = std::string("SDL: ") + SDL_GetError();
        SDL_Quit();
        return no_window(why);
    }
    SDL_SetWindowMinimumSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    refuse_pointer_motion();
    measure_frame();
    last_present = first_frame = machine_now();
    // Pads are looked for after the first frame is up, to keep start-up short.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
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

static void take_screenshot()
{
    const char* name = save_screenshot(palette);
    if (*name)
        std::fprintf(stderr, "%s: screenshot %s\n", program_invocation_short_name, name);
    else
        std::fprintf(stderr, "%s: screenshot not saved\n", program_invocation_short_name);
}

// The fullscreen and screenshot keys are the machine's; the rest go to the program.
static void on_keydown(const SDL_KeyboardEvent& event)
{
    SDL_Scancode code = event.keysym.scancode;
    bool alt_enter = code == SDL_SCANCODE_RETURN && (event.keysym.mod & KMOD_ALT);
    if (code == SDL_SCANCODE_F11 || alt_enter) {
        if (!event.repeat)
            toggle_fullscreen();
    } else if (code == SDL_SCANCODE_F12) {
        if (!event.repeat)
            take_screenshot();
    } else {
        post_key(key_of_keydown(event.keysym));
    }
}

// The machine's clock stops with the window's focus; the screen is brought
// up to date first, so the paused picture is the screen memory.
static void pause_machine()
{
    picture_present_changes(window);
    last_present = machine_now();
    paused = true;
    set_title();
}

static void resume_machine()
{
    if (!paused)
        return;
    paused = false;
    set_title();
    machine_reset_pace();
}

static void on_window_event(const SDL_WindowEvent& event)
{
    if (event.event == SDL_WINDOWEVENT_EXPOSED)
        picture_present_all(window);
    else if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        picture_attach(window, palette);
    else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST)
        pause_machine();
    else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        resume_machine();
    else if (event.event == SDL_WINDOWEVENT_CLOSE)
        machine_power_off(0);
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
    switch (event.type) {
    case SDL_QUIT:
        machine_power_off(0);
        break;
    case SDL_KEYDOWN:
        on_keydown(event.key);
        break;
    case SDL_TEXTINPUT:
        post_key(key_of_text(event.text.text));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        post_key(key_of_pad_button(event.cbutton.button));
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
    while (paused && SDL_WaitEvent(&event))
        on_event(event);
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
    present_if_due();
    uint64_t now = machine_now();
    if (deadline <= now)
        return;
    uint64_t ms = (wake_time(deadline, now) - now + NS_PER_MS - 1) / NS_PER_MS;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    last_pumped = machine_now();
}

extern const Frontend FRONTEND_SDL = {"sdl", sdl_open, sdl_pump, sdl_wait_until, sdl_close};
