// Machine time is the count of peeks over the speed; it follows the pace's
// clock. A frontend's wait may end early for any reason (an event, a
// signal): the pace only ever looks at the clock again, so the machine never
// runs ahead of real time by more than a batch, or a key's allowance.
#include "pace.h"

#include "frontend.h"
#include "open_frontend.h"
#include "screen_watch.h"
#include "script_run.h"

#include <ctime>

const uint64_t PACE_SLIP_NS = 100000000ull;     // further behind than this: start again
const uint64_t KEY_LEAD_NS = 20000000ull;       // a key is seen at once this far ahead of the pace
const uint64_t STILL_AFTER_NS = 2000000000ull;  // longer than any fall of a piece takes
const uint64_t STILL_SLEEP_NS = 5000000000ull;  // at a still screen: one wake-up in five seconds
const int32_t UNPACED_BATCH = 1024;

static uint64_t (*clock_now)() = machine_now;
static int32_t speed = 0;
static int32_t pace_batch = UNPACED_BATCH;
static int32_t peeks_in_batch = 0;
static uint64_t pace_start = 0;
static uint64_t pace_peeks = 0;
static bool key_posted = false;       // since the last look at the clock
static uint64_t slept_until = 0;      // the end of the last long sleep at a still screen
static uint64_t keys_held_until = 0;  // machine time the program must reach to see the keys
static bool resting = false;          // the screen has stood still: the long sleeps
static bool replaying = false;

uint64_t machine_now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * NS_PER_S + static_cast<uint64_t>(now.tv_nsec);
}

void pace_set(int32_t peeks_per_second, uint64_t (*now)())
{
    clock_now = now;
    speed = peeks_per_second;
    pace_batch = UNPACED_BATCH;
    if (speed > 0) {
        uint64_t batch = static_cast<uint64_t>(speed) * PACE_BATCH_NS / NS_PER_S;
        pace_batch = batch < 1 ? 1 : static_cast<int32_t>(batch);
    }
}

void pace_set_clock(uint64_t (*now)())
{
    clock_now = now;
}

void machine_reset_pace()
{
    pace_start = clock_now();
    pace_peeks = 0;
    keys_held_until = 0;
    slept_until = 0;
    resting = false;
    screen_watch_stir(pace_start);  // a fresh start (or the end of a pause) is not a still screen
}

void machine_pace_sleeps_until(uint64_t at)
{
    if (at > slept_until)
        slept_until = at;
}

// The moment of real time the peeks so far stand for.
static uint64_t machine_time()
{
    return pace_start + pace_peeks * NS_PER_S / static_cast<uint64_t>(speed);
}

uint64_t machine_pace_time()
{
    return speed > 0 ? machine_time() : clock_now();
}

// A key that comes while the machine makes up time it slept through is kept
// from the program until the machine has reached the key's moment, as it
// would have been had the machine not slept.
void pace_key_posted()
{
    uint64_t now = clock_now();
    key_posted = true;
    resting = false;
    screen_watch_stir(now);
    if (speed > 0 && machine_time() < now)
        keys_held_until = now;
}

bool pace_keys_held()
{
    return speed > 0 && keys_held_until != 0 && machine_time() < keys_held_until;
}

// At a screen that has stood still for a while, one long sleep instead of
// one a frame; a key or a change of the screen ends that at once. Keys from a
// script wake nothing: while one plays, its next key shows at its moment.
static uint64_t still_wake(uint64_t deadline, uint64_t now)
{
    resting = false;
    if (script_running())
        return deadline;
    screen_watch_look(now, false);
    if (!screen_still_for(now, STILL_AFTER_NS))
        return deadline;
    screen_watch_look(now, true);
    if (!screen_still_for(now, STILL_AFTER_NS))
        return deadline;
    resting = true;
    return deadline >= now + STILL_SLEEP_NS ? deadline : now + STILL_SLEEP_NS;
}

bool pace_resting()
{
    return resting;
}

// Sleeps until real time reaches machine time: waits that end early are
// waited again, time slept through at a still screen is made up, and a
// machine far behind for another reason (stopped, swapped out) starts afresh.
static void pace_sync()
{
    const Frontend* frontend = machine_frontend();
    frontend->pump();
    if (speed <= 0)
        return;
    for (;;) {
        uint64_t now = clock_now();
        uint64_t target = machine_time();
        uint64_t planned = target > slept_until ? target : slept_until;
        if (now > planned + PACE_SLIP_NS) {
            machine_reset_pace();
            break;
        }
        uint64_t lead = key_posted ? KEY_LEAD_NS : 0;
        if (target <= now + lead)
            break;
        uint64_t wake = still_wake(target - lead, now);
        if (wake > target)
            slept_until = wake;
        frontend->wait_until(wake);
        frontend->pump();
    }
    key_posted = false;
}

void pace_replay(bool on)
{
    replaying = on;
    if (!on)
        machine_reset_pace();
}

void pace_peek()
{
    if (replaying)
        return;
    ++pace_peeks;
    if (++peeks_in_batch >= pace_batch) {
        peeks_in_batch = 0;
        pace_sync();
    }
}

// The program stands still in a console read: no machine time passes, so
// nothing is made up afterwards; the screen cannot change until a key comes.
void pace_wait_for_key()
{
    uint64_t now = clock_now();
    machine_frontend()->wait_until(still_wake(now + PACE_BATCH_NS, now));
}
