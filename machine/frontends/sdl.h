// What the parts of the window frontend share: the picture in the window,
// the key values of SDL's input events, the screenshot. Nothing outside the
// window frontend's files includes it.
#pragma once
#include "palette.h"
#include "screen_layout.h"

#include <SDL.h>
#include <cstdint>

// The picture: screen memory drawn into the window surface, whole-number
// scaled and centred on black. picture_attach takes (again) the window's
// surface after it opened or changed size and draws everything.
int16_t picture_attach(SDL_Window* window, const ShadeColour* palette);
// Draws what changed in the shown bytes since the last present and puts it
// on screen; 0 when nothing had changed.
int16_t picture_present_changes(SDL_Window* window);
// Puts the whole window on screen again (after an expose).
void picture_present_all(SDL_Window* window);

// PC/AT key values (scan code high, character low) of SDL input, 0 for an
// event that gives none.
uint16_t key_of_keydown(const SDL_Keysym& keysym);
uint16_t key_of_text(const char* text);
uint16_t key_of_pad_button(uint8_t button);

// Writes the shown 640 x 240 picture as a PNG into the current folder, named
// by date and time; the name written, or an empty string when it failed.
const char* save_screenshot(const ShadeColour* palette);
