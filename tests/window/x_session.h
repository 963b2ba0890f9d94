// A virtual X server of a test's own, and what the tests read from it: the
// program's window, its pixels and title, and the windows made on it.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib's own header is kept out of the tests: its macros (None, Bool)
// clash with the test framework's names.
struct _XDisplay;
typedef unsigned long WindowId;

struct XSession {
    pid_t server = -1;
    std::string display_name;  // ":N"
    _XDisplay* display = nullptr;
};

struct Grab {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
};

bool xvfb_installed();
bool openbox_installed();

// Starts Xvfb (black root, no TCP) on a display number it picks itself.
bool start_x(XSession& x, int32_t width, int32_t height);
void stop_x(XSession& x);

// A small window manager (openbox) on the session, ready once it has said
// so on the root window; its process, or -1. stop_window_manager ends it.
pid_t start_window_manager(XSession& x);
void stop_window_manager(pid_t manager);

// The mapped top-level window of the process, or 0 after the time is up.
WindowId wait_for_window(XSession& x, pid_t pid, double seconds);

Grab grab_window(XSession& x, WindowId window);
// Grabs until two grabs a while apart agree: a picture the program has
// stopped changing.
Grab settled_grab(XSession& x, WindowId window);
std::string window_title(XSession& x, WindowId window);
void window_size(XSession& x, WindowId window, int32_t& width, int32_t& height);

WindowId root_window(XSession& x);

// Gives the keyboard focus to a window of the test's own, one black pixel at
// the top left corner that no window manager takes back (as focusing the
// root may be under one).
void focus_elsewhere(XSession& x);

// The window's icon as the window manager reads it (_NET_WM_ICON): the first
// picture, 0xAARRGGBB pixels; empty when there is none.
Grab window_icon(XSession& x, WindowId window);

// Moves the pointer back and forth over the window, hz times a second.
void move_pointer(XSession& x, WindowId window, double seconds, double hz);
// Presses and releases a key (by keysym name) count times, gap_ms apart.
void press_keys(XSession& x, const char* keysym, int32_t count, double gap_ms);

// Asks the window to close, as a window manager's close button does.
void ask_to_close(XSession& x, WindowId window);

// Runs xdotool on the session's display; its exit status.
int xdotool(XSession& x, const std::vector<std::string>& args);

// From here on, windows created on the display are counted.
void watch_new_windows(XSession& x);
int32_t windows_created(XSession& x);
