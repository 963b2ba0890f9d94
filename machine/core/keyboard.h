// The keyboard buffer and the console bytes of a key. Keys come from the
// frontend (machine_post_key) or from a key script; either way the console
// hands each out as one or two bytes.
#pragma once
#include <cstdint>

// Whether the console gives E0h keys as two bytes (the keyboard's pair mode).
void keyboard_set_pairs(bool pairs);

// 1 and the oldest key in the buffer, not taken; 0 when it is empty.
int16_t keyboard_front(uint16_t* key);
// Takes the oldest key out of the buffer.
void keyboard_drop_front();

// The next console byte of key; finished is set to 1 when that was its last
// byte (the next call starts on a new key), else 0.
uint8_t console_next_byte(uint16_t key, int16_t* finished);

// Console bytes still to come over every key in the buffer.
int32_t keyboard_pending_bytes();
