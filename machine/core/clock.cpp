// The clock in whole seconds: the real one, or one fixed at start.
#include "clock.h"
#include "machine.h"

#include <ctime>

static bool fixed = false;
static uint32_t fixed_seconds = 0;

void clock_fix(uint32_t seconds)
{
    fixed = true;
    fixed_seconds = seconds;
}

uint32_t machine_clock_seconds()
{
    return fixed ? fixed_seconds : static_cast<uint32_t>(std::time(nullptr));
}
