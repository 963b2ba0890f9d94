// The window comes in two parts: the program's own (window_load: the first
// picture drawn with plain Xlib, window_first) and SDL's, a private shared
// object loaded only once that picture shows (every other window_* file),
// so the dynamic loader's work for SDL and SDL's own start come after it.
// What the two parts hand each other; no SDL type in it.
#pragma once
#include "frontend.h"

#include <cstdint>

// The window the first picture is in, made and mapped on a connection of its
// own; display null: none was made, and SDL makes the window as it always did.
struct FirstWindow {
    void* display;         // Xlib's Display, kept open for the program's life
    unsigned long window;  // the X window
};

// A pad of a program's own (the tests' virtual pad, linked only into their
// builds): opened once the window's pads are, and played with the time at
// each pump.
struct WindowPad {
    void (*open)();
    void (*play)(uint64_t now);
};
void window_give_pad(const WindowPad* pad);
const WindowPad* window_given_pad();

// The SDL part's one entry: its frontend, to open with the first window.
const char* const WINDOW_MODULE_ENTRY = "window_module_frontend";
typedef const Frontend* (*WindowModuleEntry)(const FirstWindow* first);

// While SDL takes the window over: keys held at the server from just before
// SDL selects the window's events until the first connection's are sent on.
void window_first_hold_input();
void window_first_hand_on();
