// The screen memory that lcdlib and the games draw into.
#include "machine.h"

static uint8_t screen_memory[MACHINE_SCREEN_BYTES];

uint8_t* machine_screen()
{
    return screen_memory;
}
