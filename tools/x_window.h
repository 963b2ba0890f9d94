// Finding a program's window on an X server, for the tools and tests that
// watch the window from outside.
#pragma once
#include <X11/Xlib.h>
#include <cstdint>

// The process that owns a window (_NET_WM_PID), or -1.
int64_t window_pid(Display* display, Window window);

// The viewable top-level window of the process, or 0.
Window find_window(Display* display, int64_t pid);
