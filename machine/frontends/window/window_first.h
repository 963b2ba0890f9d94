// The window's first picture, drawn with plain Xlib before SDL is loaded.
#pragma once
#include "settings.h"
#include "window_module.h"

// Makes, maps and paints the window as SDL would (its place, size, scale,
// shades and the window manager's properties) where the display is an X
// server of the usual kind; otherwise leaves first empty, and SDL makes the
// window as before.
void window_first_paint(const MachineSettings& settings, FirstWindow& first);
