// Hooks for the unit tests that link the headless machine.
#include "machine_testing.h"

#include "frontend.h"
#include "keyboard.h"
#include "machine.h"

#include <cstring>

void machine_test_reset()
{
    std::memset(machine_screen(), 0, MACHINE_SCREEN_BYTES);
    keyboard_clear();
    keyboard_set_pair_mode(true);
}

void machine_test_post_key(uint16_t key)
{
    machine_post_key(key);
}

void machine_test_set_pair_mode(int16_t pairs)
{
    keyboard_set_pair_mode(pairs != 0);
}

int32_t machine_test_pending_bytes()
{
    return keyboard_pending_bytes();
}
