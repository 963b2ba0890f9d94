// Hooks for unit tests that link the headless machine: put keys straight into
// the keyboard buffer and reset the machine between cases.
#pragma once
#include <cstdint>

// Empties the key buffer, zeroes screen memory and loads the resident
// keyboard program again (E0h keys as two console bytes).
void machine_test_reset();

// Appends a key (PC/AT value: scan code high, character low) to the buffer.
void machine_test_post_key(uint16_t key);

// Whether the resident keyboard program is loaded (E0h keys as two bytes).
void machine_test_set_resident_keyboard(int16_t loaded);

// Console bytes still to be read, over every key in the buffer.
int32_t machine_test_pending_bytes();
