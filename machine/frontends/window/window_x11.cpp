// The X server's side of the window: SDL reads pointer motion only to drop
// it, and an X server told not to send it cannot wake the program with it.
// SDL also asks for XInput motion, over the window (for touch) and raw over
// the whole screen (for a relative mouse mode); no program here uses either.
// The first window (window_first.cpp) is made by the program, not SDL: SDL
// selects none of its events, and holds it to its size when it resizes it.
#include "window.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(WINDOW_HAS_XLIB)
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>

// What SDL selects for a window it makes.
const long SDL_OWN_EVENTS = FocusChangeMask | EnterWindowMask | LeaveWindowMask | ExposureMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | PropertyChangeMask | StructureNotifyMask | KeymapStateMask;

#endif

bool window_x11_info(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

void window_select_own_events(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11) && defined(WINDOW_HAS_XLIB)
    SDL_SysWMinfo info;
    if (!window_x11_info(window, info))
        return;
    XSelectInput(info.info.x11.display, info.info.x11.window, SDL_OWN_EVENTS);
    XSync(info.info.x11.display, False);
#else
    (void)window;
#endif
}

void window_keep_resizable(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11) && defined(WINDOW_HAS_XLIB)
    SDL_SysWMinfo info;
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE) || !window_x11_info(window, info))
        return;
    XSizeHints* hints = XAllocSizeHints();
    long given = 0;
    XGetWMNormalHints(info.info.x11.display, info.info.x11.window, hints, &given);
    hints->flags = (hints->flags | PMinSize) & ~PMaxSize;
    hints->min_width = SCREEN_WIDTH;
    hints->min_height = SCREEN_HEIGHT;
    XSetWMNormalHints(info.info.x11.display, info.info.x11.window, hints);
    XFree(hints);
    XFlush(info.info.x11.display);
#else
    (void)window;
#endif
}

void window_refuse_pointer_motion(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11) && defined(WINDOW_HAS_XLIB)
    SDL_SysWMinfo info;
    if (!window_x11_info(window, info))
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
