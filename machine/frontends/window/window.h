// What the files of the window frontend share, a concern a file: the
// frontend itself (window.cpp), SDL's video on the desktop (window_video),
// the X server's side of it (window_x11), the events (window_events), the
// pause, help sheet, notices and the machine's held line (window_pause), the
// resize snap (window_snap), the pads (window_pads), when it wakes
// (window_wake), the picture, key values, screenshot, help lines, the
// player's own keys and their sheet, icon and the signal's wake.
// Nothing outside the window frontend's files includes it.
#pragma once
#include "overlay.h"
#include "palette.h"
#include "screen_layout.h"
#include "window_module.h"

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

// The window, once open; null before.
SDL_Window* window_sdl();
const ShadeColour* window_palette();

// SDL's video: started on the desktop's display, or one line said and 0.
int16_t window_start_video();
int16_t window_refuse(const std::string& why);  // says why no window opens; 0
int16_t window_cannot_open(const std::string& why);
// The given scale, made smaller until the window fits the desktop.
int32_t window_fitting_scale(int32_t scale);
// The display's frame, in ns.
uint64_t window_frame_ns();
// The X server told not to send the window pointer motion.
void window_refuse_pointer_motion(SDL_Window* window);
// The events SDL selects for a window of its own, selected for the first
// window, which SDL did not make.
void window_select_own_events(SDL_Window* window);
// The window's X11 side, false where SDL drives it by another driver.
bool window_x11_info(SDL_Window* window, struct SDL_SysWMinfo& info);
// The first window stays resizable (to no less than the screen) after SDL,
// which holds it fixed, has resized it or left fullscreen.
void window_keep_resizable(SDL_Window* window);

// An event from SDL: keys and buttons into the keyboard buffer and the key
// repeat, the machine's own keys, the window's changes.
void window_on_event(const SDL_Event& event);

// The pause: the machine's clock stops with the window's focus and while the
// help sheet is up, the picture dimmed under the overlay; notices pass over it.
bool window_paused();
void window_set_title();
bool window_help_shown();
void window_show_help();
void window_show_overlays();
void window_close_help();
void window_set_focus_lost(bool lost);
void window_show_notice(const std::string& text);
// The machine's held line (text empty: none), and the key a click on it posts.
void window_hold_line(const char* text, uint16_t click_key);
void window_on_click(int32_t x, int32_t y);
// A notice up: when it goes, 0 for none.
uint64_t window_notice_until();
void window_notice_timer(uint64_t now);

// The resize snap: a window a player resized snaps to the nearest whole
// scale once the resize has come to rest.
void window_snap_after_resize(uint64_t now);
uint64_t window_snap_at();  // 0: none waits
void window_snap_timer(uint64_t now);

// Pads: opened as they come, read at the machine's pace (they wake no wait).
void window_pads_start();
void window_pad_added(int32_t which);
void window_pad_removed(int32_t which);
int32_t window_pads_open();
void window_pads_read(uint64_t now, bool at_once);

// When the window wakes: at the frame tick at or after the deadline; or
// later while the picture is not due to change and no key waits to show.
void window_wake_start(uint64_t now);
void window_wake_presented(uint64_t now, bool changed);
void window_wake_key(uint64_t now);
// Between looks, while the machine catches up: times a change not yet shown.
void window_wake_time_change(uint64_t now);
uint64_t window_wake_time(uint64_t deadline, uint64_t now);
// Whether a present now would come too soon after the last.
bool window_present_too_soon(uint64_t now);
// Whether the machine is making up time it slept through: more than a frame behind.
bool window_making_up(uint64_t now);

// The picture: screen memory drawn into the window surface, whole-number
// scaled and centred on black, with the overlay over it.
// window_picture_attach takes (again) the window's surface after it opened
// or changed size and draws everything.
int16_t window_picture_attach(SDL_Window* window, const ShadeColour* palette);
// Draws everything again, the screen dimmed or not, with the overlay as it
// now is, and puts it on screen.
void window_picture_redraw(SDL_Window* window, bool dimmed);
// Draws what changed in the shown bytes since the last present and puts it
// on screen; 0 when nothing had changed.
int16_t window_picture_present_changes(SDL_Window* window);
// Whether the shown bytes changed since the last present.
bool window_picture_changed();
// Puts the whole window on screen again (after an expose).
void window_picture_present_all(SDL_Window* window);
// window_put_attach readies the put of a changed band straight to the X
// server (window_put.cpp) for the window's surface as it now is;
// window_put_rect puts one, false where SDL must put it instead.
void window_put_attach(SDL_Window* window, SDL_Surface* surface);
bool window_put_rect(const SDL_Rect& rect);
// The picture's pixel at a point of the window; false outside the picture.
bool window_picture_point(int32_t x, int32_t y, int32_t& picture_x, int32_t& picture_y);

// PC/AT key values (scan code high, character low) of SDL input, 0 for an
// event that gives none; a pad button's from the game's face.
uint16_t window_key_of_keydown(const SDL_Keysym& keysym);
uint16_t window_key_of_text(const char* text);
uint16_t window_key_of_pad_button(const GameFace& face, uint8_t button);

// The screenshot key: the picture saved in the current folder, and said.
void window_take_screenshot();

// The window's help sheet: the game's, with the window's own keys below.
void window_sheet_show();

// The player's own keys (window_player_keys.cpp): a key and a pad button of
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
uint16_t player_key_map(uint16_t key);    // the game's key a key of the window gives
uint16_t player_pad_map(uint8_t button);  // the game's key a pad button gives, or 0
std::string pad_button_name(int16_t button);

// The sheet of the player's keys (window_keys_sheet.cpp), over the help
// sheet: the player presses a key of the game (or one of theirs) to choose
// it, then theirs, or a pad button; Backspace takes it away.
void keys_sheet_open();
void keys_sheet_close();
bool keys_sheet_shown();
void keys_sheet_key(uint16_t key);
void keys_sheet_pad(uint8_t button);
void overlay_keys_sheet();
// The line of the help sheet that names the player's keys, empty for none.
std::string player_keys_line();

// The game's own icon on the window, for the programs that have one.
void window_set_icon(SDL_Window* window);

// A thread that wakes the event wait when a signal asks to switch off; false
// when there is none, and the waits must look for the signal themselves.
bool window_signal_wake_start();
