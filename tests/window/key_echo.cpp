// A program for the window tests: shows a fixed pattern of all four shades,
// then prints the value of each key it is given, one a line, and turns the
// top row of the screen over for each, so every key shows on the screen.
#include "machine.h"

#include <cstdio>

static void draw_pattern(uint8_t* screen)
{
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t byte = 0; byte < 160; ++byte)
            screen[y * 256 + byte] = static_cast<uint8_t>(y * 3 + byte);
}

// Takes the key out of the console: two bytes for character 00h or E0h.
static void take_key(uint16_t key)
{
    uint8_t character = key & 0xFF;
    machine_console_read();
    if (character == 0x00 || character == 0xE0)
        machine_console_read();
}

int main(int, char**)
{
    uint8_t* screen = machine_screen();
    draw_pattern(screen);
    for (;;) {
        uint16_t key = 0;
        if (!machine_key_peek(&key))
            continue;
        take_key(key);
        std::printf("%04X\n", key);
        std::fflush(stdout);
        for (int32_t byte = 0; byte < 160; ++byte)
            screen[byte] ^= 0xFF;
    }
}
