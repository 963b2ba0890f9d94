// The keyboard firmware's peek and the DOS console read: keys come from the
// key script when one runs, else from the keyboard buffer that the frontend
// fills. Every peek is a step of the machine's pace.
#include "machine.h"

#include "keyboard.h"
#include "open_frontend.h"
#include "pace.h"
#include "power.h"
#include "record.h"
#include "script_run.h"

// The frontend opens at the first look at the keyboard; real time starts then.
static void open_frontend()
{
    if (frontend_open_once())
        machine_reset_pace();
}

// A lead-in that has just handed over (-1) leaves the peek to the player's keys.
static int16_t next_peek(uint16_t* key)
{
    if (script_running()) {
        int16_t got = script_run_peek(key);
        if (got >= 0)
            return got;
    }
    if (keyboard_front(key))
        return pace_keys_held() ? 0 : 1;
    if (frontend_is_headless())
        machine_power_off(STATUS_KEYS_RAN_OUT);  // no key can ever come
    return 0;
}

int16_t machine_key_peek(uint16_t* key)
{
    open_frontend();
    pace_peek();
    power_off_if_signalled();
    int16_t got = next_peek(key);
    record_peek(got, got ? *key : 0);  // a peek that found none wrote no key
    return got;
}

// Waits for a key in the buffer, sleeping between looks.
static uint16_t buffer_next_key()
{
    uint16_t key = 0;
    while (!keyboard_front(&key)) {
        if (frontend_is_headless())
            machine_power_off(STATUS_KEYS_RAN_OUT);
        const Frontend* frontend = machine_frontend();
        frontend->pump();
        power_off_if_signalled();
        if (!keyboard_front(&key))
            pace_wait_for_key();
    }
    return key;
}

uint8_t machine_console_read()
{
    open_frontend();
    power_off_if_signalled();
    uint16_t key = 0;
    bool scripted = script_running() && script_run_next_key(&key);
    if (!scripted)
        key = buffer_next_key();
    int16_t finished = 0;
    uint8_t byte = console_next_byte(key, &finished);
    record_read(key, finished);
    if (finished) {
        if (scripted)
            script_run_key_taken();
        else
            keyboard_drop_front();
    }
    return byte;
}
