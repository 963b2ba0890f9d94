// Hooks for unit tests that link the headless machine: put keys straight into
// the keyboard buffer and reset the machine between cases.
#pragma once
#include <cstdint>

// Empties the key buffer, zeroes screen memory, goes back to pair mode
// (E0h keys as two console bytes) and to the headless, unpaced machine.
void machine_test_reset();

// The machine paced at speed peeks a second against the test's own clock
// (ns) and frontend: the pace pumps and waits through the functions given,
// and time passes only as the test moves its clock.
void machine_test_fake_pace(int32_t speed, uint64_t (*now)(), void (*pump)(),
                            void (*wait_until)(uint64_t deadline));

// Appends a key (PC/AT value: scan code high, character low) to the buffer.
void machine_test_post_key(uint16_t key);

// Pair mode on or off (E0h keys as two console bytes, or as one).
void machine_test_set_pairs(int16_t pairs);

// Console bytes still to be read, over every key in the buffer.
int32_t machine_test_pending_bytes();
