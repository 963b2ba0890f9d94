// A tiny program for the machine's own end-to-end tests: it acts out its
// arguments one by one and prints what the machine answered.
//   p  peek: prints the waiting key in hex, or "-"
//   r  console read: prints the byte in hex
//   s  marks the screen: adds 1 to byte 0 of screen memory
//   t  prints the clock
#include "machine.h"

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* step = argv[i]; *step; ++step) {
            uint16_t key = 0;
            if (*step == 'p') {
                if (machine_key_peek(&key))
                    std::printf("%04X ", key);
                else
                    std::printf("- ");
            } else if (*step == 'r') {
                std::printf("%02X ", machine_console_read());
            } else if (*step == 's') {
                ++machine_screen()[0];
            } else if (*step == 't') {
                std::printf("%u ", machine_clock_seconds());
            }
            std::fflush(stdout);
        }
    }
    std::printf("end\n");
    return 0;
}
