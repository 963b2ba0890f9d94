// Input sent to a program's window from outside through XTest, for the
// tools and tests that stir a window as a player's hand would.
#pragma once
#include <X11/Xlib.h>
#include <cstdint>

// The monotonic clock in milliseconds, for timing what is sent.
double now_ms();

// Moves the pointer back and forth over the window, hz times a second for
// the seconds given; the motion events sent.
int64_t move_pointer_over(Display* display, Window window, double seconds, double hz);

// Presses and releases the key count times, gap_ms apart, to the window
// that has the focus.
void press_key_burst(Display* display, KeyCode code, int32_t count, double gap_ms);
