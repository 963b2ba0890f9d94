// Keys: looked at through the keyboard peek, then taken out of the input
// through the console, one or two bytes a key.
#include "keys.h"

#include "machine.h"

int16_t pair_mode = 0;

KeyCode poll_key()
{
    uint16_t value = 0;
    if (!machine_key_peek(&value)) {
        return KEY_NONE;
    }
    uint8_t c = static_cast<uint8_t>(value & 0xFF);
    machine_console_read();
    if (c == 0x00 || (c == 0xE0 && pair_mode != 0)) {
        machine_console_read();
    }
    if (c == 0x00 || c == 0xE0) {
        return value;
    }
    return c;
}

KeyCode wait_key()
{
    KeyCode key = poll_key();
    while (key == KEY_NONE) {
        key = poll_key();
    }
    return key;
}

KeyCode fold_key(KeyCode key)
{
    if (key >= 0x0061 && key <= 0x007A) {
        return static_cast<KeyCode>(key - 0x20);
    }
    return key;
}

int16_t wait_quit_or_again()
{
    for (;;) {
        KeyCode key = fold_key(wait_key());
        if (key == KEY_Q)
            return 0;
        if (key == KEY_S)
            return 1;
    }
}
