// What the parts of the window frontend share: the picture in the window,
// the key values of SDL's input events, the screenshot. Nothing outside the
// window frontend's files includes it.
#pragma once
#include "overlay.h"
#include "palette.h"
#include "screen_layout.h"

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

// The picture: screen memory drawn into the window surface, whole-number
// scaled and centred on black, with the overlay over it. picture_attach
// takes (again) the window's surface after it opened or changed size and
// draws everything.
int16_t picture_attach(SDL_Window* window, const ShadeColour* palette);
// Draws everything again, the screen dimmed or not, with the overlay as it
// now is, and puts it on screen.
void picture_redraw(SDL_Window* window, bool dimmed);
// The largest whole scale at which the picture fits the size, 0 for none.
int32_t picture_scale_for(int32_t width, int32_t height);
// Draws what changed in the shown bytes since the last present and puts it
// on screen; 0 when nothing had changed.
int16_t picture_present_changes(SDL_Window* window);
// Puts the whole window on screen again (after an expose).
void picture_present_all(SDL_Window* window);
// The picture's pixel at a point of the window; false outside the picture.
bool picture_point(int32_t x, int32_t y, int32_t& picture_x, int32_t& picture_y);

// PC/AT key values (scan code high, character low) of SDL input, 0 for an
// event that gives none.
uint16_t key_of_keydown(const SDL_Keysym& keysym);
uint16_t key_of_text(const char* text);
uint16_t key_of_pad_button(uint8_t button);

// Writes the shown 640 x 240 picture as a PNG into the current folder, named
// by date and time; the name written, or an empty string when it failed.
const char* save_screenshot(const ShadeColour* palette);

// The window's help sheet: the game's, with the window's own keys below.
void overlay_window_sheet();

// The player's own keys (sdl_player_keys.cpp): a key and a pad button of
// theirs for a key of the game's, kept in the game's folder.
struct PlayerKey {
    uint16_t game;  // the game's key
    uint16_t own;   // the player's key that gives it, 0 for none
    int16_t pad;    // the pad button that gives it, -1 for none
};
void player_keys_load();                           // at the window's open, from the game's face
const std::vector<PlayerKey>& player_keys_list();  // in the face's order
// Gives the key of the list at index the player's key own, or else the pad
// button pad, or else neither (own 0, pad -1); saved at once, false when
// the save failed.
bool player_key_give(size_t index, uint16_t own, int16_t pad);
uint16_t player_key_map(uint16_t key);             // the game's key a key of the window gives
uint16_t player_pad_map(uint8_t button);           // the game's key a pad button gives, or 0
std::string pad_button_name(int16_t button);

// The sheet of the player's keys (sdl_keys_sheet.cpp), over the help sheet:
// the player presses a key of the game (or one of theirs) to choose it,
// then theirs, or a pad button; Backspace takes it away.
void keys_sheet_open();
void keys_sheet_close();
bool keys_sheet_shown();
void keys_sheet_key(uint16_t key);
void keys_sheet_pad(uint8_t button);
void overlay_keys_sheet();
// The line of the help sheet that names the player's keys, empty for none.
std::string player_keys_line();

// The game's own icon on the window, for the programs that have one.
void set_window_icon(SDL_Window* window);

// Key repeat of the frontend's own: the key last pressed and still held
// comes again after the delay and then at the rate (times in ns, monotonic).
void repeat_set_timing(uint64_t delay_ns, uint64_t period_ns);  // delay 0: no repeat
// A press of a key or button (source: what was pressed); key 0 while the
// value is not yet known (a character key, whose text comes next).
void repeat_press(uint32_t source, uint16_t key, uint64_t now);
void repeat_set_key(uint32_t source, uint16_t key);
void repeat_release(uint32_t source);
void repeat_stop();
// The key to put in the buffer now, or 0; a repeat falls due and is passed
// over while the program has keys still to read.
uint16_t repeat_due(uint64_t now, bool buffer_empty);
// When the next repeat falls due, 0 for none.
uint64_t repeat_next();

// A pad of a program's own (the tests' virtual pad, linked only into their
// builds): opened once the window's pads are, and played with the time at
// each pump.
struct WindowPad {
    void (*open)();
    void (*play)(uint64_t now);
};
void window_give_pad(const WindowPad* pad);

// A thread that wakes the event wait when a signal asks to switch off; false
// when there is none, and the waits must look for the signal themselves.
bool signal_wake_start();
