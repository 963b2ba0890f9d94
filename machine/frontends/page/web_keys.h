// The page's keys: a key as the page names it (a name of the key scripts,
// like "up" or "esc", or one printable character) to its PC/AT key value, by
// the one table of the key scripts and the window (base/pc_keys.h); and a
// touch on the picture as the page names it, in screen pixels: "tap X Y" or
// "swipe X Y DX DY".
#pragma once
#include "game_touch.h"

#include <cstdint>

// 0 when the name gives no key.
uint16_t web_key_value(const char* name);

// True, and the touch, when the name is one: its place on the screen, its
// way no longer than the screen.
bool web_touch_of(const char* name, Touch& touch);
