// The machine's pace: every keyboard peek is 1/speed of a second of machine
// time, and the machine sleeps so that it keeps to real time.
#pragma once
#include <cstdint>

const uint64_t NS_PER_S = 1000000000ull;
const uint64_t PACE_BATCH_NS = 8000000ull;  // a few ms of peeks between looks at the clock

void pace_set_speed(int32_t peeks_per_second);

// Counts one peek; once a batch, pumps the frontend and sleeps until real
// time has caught up with machine time.
void pace_peek();
