// Key repeat of the machine's own, which every frontend drives with its
// presses and releases: the key last pressed and still held comes again
// after the delay and then at the rate, each time only once the program has
// read the last key. The desktop's or the browser's own repeat (often over
// half a second before the first) is not used. Esc never repeats.
#pragma once
#include <cstdint>

// The delay before the first repeat (0: keys do not repeat) and the repeats a second.
void key_repeat_set_timing(uint64_t delay_ms, uint64_t per_second);
// A press of a key or button (source: what was pressed, in the frontend's
// own numbering) at now (ns, monotonic); key 0 while its value is not yet
// known (a character key, whose text comes next).
void key_repeat_press(uint32_t source, uint16_t key, uint64_t now);
void key_repeat_set_key(uint32_t source, uint16_t key);
void key_repeat_release(uint32_t source);
void key_repeat_stop();
// The key to put in the buffer now, or 0; a repeat falls due and is passed
// over while the program has keys still to read.
uint16_t key_repeat_due(uint64_t now, bool buffer_empty);
// When the next repeat falls due, 0 for none.
uint64_t key_repeat_next();
