#include "pace.h"

#include "frontend.h"
#include "open_frontend.h"

#include <ctime>

const uint64_t PACE_SLIP_NS = 100000000ull;  // further behind than this: start again
const int32_t UNPACED_BATCH = 1024;

static int32_t speed = 0;
static int32_t pace_batch = UNPACED_BATCH;
static int32_t peeks_in_batch = 0;
static uint64_t pace_start = 0;
static uint64_t pace_peeks = 0;

uint64_t machine_now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * NS_PER_S + static_cast<uint64_t>(now.tv_nsec);
}

void pace_set_speed(int32_t peeks_per_second)
{
    speed = peeks_per_second;
    pace_batch = UNPACED_BATCH;
    if (speed > 0) {
        uint64_t batch = static_cast<uint64_t>(speed) * PACE_BATCH_NS / NS_PER_S;
        pace_batch = batch < 1 ? 1 : static_cast<int32_t>(batch);
    }
}

void machine_reset_pace()
{
    pace_start = machine_now();
    pace_peeks = 0;
}

static void pace_sync()
{
    const Frontend* frontend = machine_frontend();
    frontend->pump();
    if (speed <= 0)
        return;
    uint64_t target = pace_start + pace_peeks * NS_PER_S / static_cast<uint64_t>(speed);
    uint64_t now = machine_now();
    if (now > target + PACE_SLIP_NS)
        machine_reset_pace();
    else if (target > now)
        frontend->wait_until(target);
}

void pace_peek()
{
    ++pace_peeks;
    if (++peeks_in_batch >= pace_batch) {
        peeks_in_batch = 0;
        pace_sync();
    }
}
