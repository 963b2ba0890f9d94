// The clock in whole seconds: the real one, or the one MG_TIME fixes, so a
// deal or a piece sequence repeats.
#include "machine.h"
#include "start.h"

#include <ctime>

uint32_t machine_clock_seconds()
{
    const MachineSettings& settings = machine_settings();
    return settings.clock_fixed ? settings.fixed_clock : static_cast<uint32_t>(std::time(nullptr));
}
