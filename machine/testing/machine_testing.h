// Hooks for unit tests that link the headless machine: put keys straight into
// the keyboard buffer and reset the machine between cases.
#pragma once
#include <cstdint>

// Empties the key buffer, zeroes screen memory and goes back to pair mode
// (E0h keys as two console bytes).
void machine_test_reset();

// Appends a key (PC/AT value: scan code high, character low) to the buffer.
void machine_test_post_key(uint16_t key);

// Pair mode on or off (E0h keys as two console bytes, or as one).
void machine_test_set_pair_mode(int16_t pairs);

// Console bytes still to be read, over every key in the buffer.
int32_t machine_test_pending_bytes();
