// Keys as 16-bit values: plain keys as their character byte, keys whose
// character byte is 00h or E0h as scan code and character together.
#pragma once
#include <cstdint>

typedef uint16_t KeyCode;

const KeyCode KEY_NONE = 0xFFFF;
const KeyCode KEY_ESC = 0x001B;
const KeyCode KEY_SPACE = 0x0020;
const KeyCode KEY_UP = 0x48E0;
const KeyCode KEY_LEFT = 0x4BE0;
const KeyCode KEY_RIGHT = 0x4DE0;
const KeyCode KEY_DOWN = 0x50E0;
const KeyCode KEY_Q = 0x0051;  // quit, in the menus and prompts of both games
const KeyCode KEY_S = 0x0053;  // start again

// Non-zero: the console gives an E0h key as two bytes (resident keyboard
// program loaded). Set once by start-up.
extern int16_t pair_mode;

KeyCode poll_key();
KeyCode wait_key();

// Lower-case letters a to z as capitals; every other value as it is.
KeyCode fold_key(KeyCode key);

// The game-over prompt of both games: 0 for Q, 1 for S, in either case;
// every other key is passed over.
int16_t wait_quit_or_again();
