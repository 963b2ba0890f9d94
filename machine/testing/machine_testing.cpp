// Hooks for the unit tests that link the headless machine.
#include "machine_testing.h"

#include "frontend.h"
#include "keyboard.h"
#include "machine.h"
#include "open_frontend.h"
#include "pace.h"

#include <cstring>

static Frontend fake_frontend = {"test", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Every key in the buffer read to its last byte, so the next starts afresh.
static void empty_buffer()
{
    uint16_t key = 0;
    while (keyboard_front(&key)) {
        int16_t finished = 0;
        while (!finished)
            console_next_byte(key, &finished);
        keyboard_drop_front();
    }
}

void machine_test_reset()
{
    std::memset(machine_screen(), 0, MACHINE_SCREEN_BYTES);
    empty_buffer();
    keyboard_set_pairs(true);
    frontend_choose(&FRONTEND_NONE, nullptr);
    pace_set(0, machine_now);
}

void machine_test_fake_pace(int32_t speed, uint64_t (*now)(), void (*pump)(),
                            void (*wait_until)(uint64_t deadline))
{
    fake_frontend.pump = pump;
    fake_frontend.wait_until = wait_until;
    frontend_choose(&fake_frontend, nullptr);
    frontend_open_once();
    pace_set(speed, now);
    machine_reset_pace();
}

void machine_test_post_key(uint16_t key)
{
    machine_post_key(key);
}

void machine_test_set_pairs(int16_t pairs)
{
    keyboard_set_pairs(pairs != 0);
}

int32_t machine_test_pending_bytes()
{
    return keyboard_pending_bytes();
}
