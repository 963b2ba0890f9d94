// SDL's video on the desktop's display: started with only what the window
// needs (no GL, no Wayland probe, no input method bus), or one clear line on
// why no window opens.
#include "window.h"
#include "window_draw.h"
#include "frontend.h"
#include "say.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const int32_t DEFAULT_REFRESH_HZ = 60;

int16_t window_refuse(const std::string& why)
{
    say_line(why.c_str());
    return 0;
}

int16_t window_cannot_open(const std::string& why)
{
    return window_refuse("cannot open a window (" + why + "); use MG_DISPLAY=none to run without one");
}

static bool named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// The offscreen and dummy drivers start without a display and show nothing.
int16_t window_start_video()
{
    bool display_named = named("DISPLAY") || named("WAYLAND_DISPLAY");
    if (!display_named && !named("SDL_VIDEODRIVER"))
        return window_cannot_open("no display: DISPLAY is not set");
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
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the machine's own switch off, in every frontend
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return window_cannot_open(std::string("SDL: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        SDL_Quit();
        return window_cannot_open(std::string("no display: SDL found only the ") +
                                  (driver ? driver : "no") + " video driver");
    }
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    return 1;
}

int32_t window_fitting_scale(int32_t scale)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return scale;
    return window_scale_fitting(scale, usable.w, usable.h);
}

uint64_t window_frame_ns()
{
    static uint64_t frame_ns = 0;
    if (frame_ns)
        return frame_ns;
    SDL_DisplayMode mode;
    int32_t hz = DEFAULT_REFRESH_HZ;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        hz = mode.refresh_rate;
    frame_ns = NS_PER_S / static_cast<uint64_t>(hz);
    return frame_ns;
}
