// The X server's side of the window: SDL reads pointer motion only to drop
// it, and an X server told not to send it cannot wake the program with it.
// SDL also asks for XInput motion, over the window (for touch) and raw over
// the whole screen (for a relative mouse mode); no program here uses either.
#include "window.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(WINDOW_HAS_XLIB)
#include <X11/extensions/XInput2.h>
#endif

void window_refuse_pointer_motion(SDL_Window* window)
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
#else
    (void)window;
#endif
}
