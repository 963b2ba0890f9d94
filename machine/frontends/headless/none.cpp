// The headless frontend: nothing is shown, and waiting is plain sleeping.
#include "frontend.h"

#include <cerrno>
#include <ctime>

static void none_pump()
{
}

static void none_wait_until(uint64_t deadline)
{
    timespec at;
    at.tv_sec = static_cast<time_t>(deadline / NS_PER_S);
    at.tv_nsec = static_cast<long>(deadline % NS_PER_S);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR &&
           !machine_signal_pending()) {
    }
}

const Frontend FRONTEND_NONE = {"none", nullptr, none_pump, none_wait_until, nullptr, nullptr, nullptr};
