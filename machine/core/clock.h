// The clock's setting: fixed at a second (MG_TIME, a script's time, a
// recording) so that a deal or a piece sequence repeats.
#pragma once
#include <cstdint>

void clock_fix(uint32_t seconds);
