// The pace against a clock and a frontend of the test's own: machine time
// (peeks over the speed) must stay with the clock whatever the waits do,
// shown without any real timing.
#include "machine.h"
#include "machine_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

const int32_t SPEED = 6000;
const int64_t MS = 1000000;
const int64_t START_NS = 5000 * MS;
const int64_t AHEAD_MOST_NS = 30 * MS;   // a key's allowance and a batch
const int64_t BEHIND_MOST_NS = 30 * MS;  // a frame a wait may sleep on and a batch
const uint16_t KEY_Q = 0x1071;           // one console byte

// How the test's frontend waits: to the deadline (or the frame tick at or
// after it, as the window does) or sooner, step_ns after the wait began (an
// event came); a key every key_every_ns ends a wait too.
struct World {
    int64_t step_ns;
    bool to_frame_tick;
    int64_t key_every_ns;
};

static World world;
static int64_t now_ns = START_NS;
static int64_t next_key_ns = 0;
static int32_t waits = 0;
static int64_t peeks_done = 0;

static uint64_t fake_clock()
{
    return static_cast<uint64_t>(now_ns);
}

static void fake_pump()
{
}

static void fake_wait(uint64_t deadline)
{
    ++waits;
    int64_t until = static_cast<int64_t>(deadline);
    if (world.to_frame_tick)
        until = START_NS + (until - START_NS + 16666666) / 16666667 * 16666667;
    if (until > now_ns + world.step_ns)
        until = now_ns + world.step_ns;
    if (world.key_every_ns && until >= next_key_ns) {
        until = next_key_ns;
        next_key_ns += world.key_every_ns;
        now_ns = std::max(now_ns, until);
        machine_test_post_key(KEY_Q);
        return;
    }
    now_ns = std::max(now_ns, until);
}

static void start_world(const World& given)
{
    machine_test_reset();
    world = given;
    now_ns = START_NS;
    next_key_ns = START_NS + given.key_every_ns;
    waits = 0;
    peeks_done = 0;
    machine_test_fake_pace(SPEED, fake_clock, fake_pump, fake_wait);
}

static int64_t machine_ns(int64_t peeks)
{
    return peeks * 1000000000 / SPEED;
}

// A program's loop: peeks, takes what keys it sees, and (when moving) draws
// something new every tenth of a second of its own time.
struct LoopRun {
    int64_t most_ahead = 0, most_behind = 0;
    int64_t last_gap = 0;  // machine time less real time at the end
    int32_t keys = 0;
};

static LoopRun run_loop(int64_t peeks, bool moving)
{
    LoopRun run;
    for (int64_t i = 0; i < peeks; ++i) {
        int64_t peek = ++peeks_done;
        uint16_t key = 0;
        if (machine_key_peek(&key)) {
            machine_console_read();
            ++run.keys;
        }
        if (moving && peek % (SPEED / 10) == 0)
            machine_screen()[peek % 200] ^= 1;
        int64_t gap = machine_ns(peek) - (now_ns - START_NS);
        run.most_ahead = std::max(run.most_ahead, gap);
        run.most_behind = std::max(run.most_behind, -gap);
        run.last_gap = gap;
    }
    return run;
}

struct PaceCase {
    const char* name;
    World world;
};

static const PaceCase PACE_CASES[] = {
    {"quiet waits", {1000 * MS, false, 0}},
    {"waits to the frame tick", {1000 * MS, true, 0}},
    {"pointer motion at 1000 Hz", {1 * MS, true, 0}},
    {"events at 10 kHz", {MS / 10, false, 0}},
    {"a key every 4 ms", {1000 * MS, true, 4 * MS}},
    {"motion and a key every 4 ms", {1 * MS, true, 4 * MS}},
};

TEST(Pace, MachineTimeStaysWithRealTimeWhateverEndsTheWaits)
{
    for (const PaceCase& c : PACE_CASES) {
        start_world(c.world);
        LoopRun run = run_loop(20 * SPEED, true);
        EXPECT_LE(run.most_ahead, AHEAD_MOST_NS) << c.name;
        EXPECT_LE(run.most_behind, BEHIND_MOST_NS) << c.name;
        EXPECT_LE(std::abs(run.last_gap), AHEAD_MOST_NS) << c.name;
        if (c.world.key_every_ns) {
            EXPECT_GT(run.keys, 4000) << c.name << ": keys reach the program as they come";
        }
    }
}

TEST(Pace, KeysAfterABurstDoNotStallTheMachine)
{
    start_world({1000 * MS, true, 4 * MS});
    run_loop(3 * SPEED, true);
    world.key_every_ns = 0;
    LoopRun after = run_loop(3 * SPEED, true);
    EXPECT_LE(after.most_ahead, AHEAD_MOST_NS);
    EXPECT_LE(after.most_behind, BEHIND_MOST_NS);
    EXPECT_LE(std::abs(after.last_gap), BEHIND_MOST_NS);
}

TEST(Pace, StillScreenSleepsLongAndMakesUpTheTimeSlept)
{
    start_world({10000 * MS, true, 0});  // no event ends a wait
    run_loop(3 * SPEED, false);
    int32_t waits_before = waits;
    LoopRun still = run_loop(10 * SPEED, false);
    EXPECT_LE(waits - waits_before, 10 / 5 + 2) << "one wake-up in five seconds at most";
    EXPECT_LE(still.most_ahead, AHEAD_MOST_NS);
    EXPECT_LE(still.most_behind, 5100 * MS) << "a long sleep, then made up";
    EXPECT_GE(still.last_gap, -5100 * MS) << "no machine time lost";
}

TEST(Pace, MovingScreenWakesEveryFrame)
{
    start_world({1000 * MS, true, 0});
    run_loop(3 * SPEED, true);
    int32_t waits_before = waits;
    run_loop(2 * SPEED, true);
    EXPECT_GE(waits - waits_before, 2 * 55) << "a wait a frame";
}

// A key that comes in a long sleep is seen once the machine has made up the
// time slept until the key's moment, and before any further wait.
TEST(Pace, KeyInALongSleepIsSeenAtItsMomentOfMachineTime)
{
    start_world({1000 * MS, true, 0});
    run_loop(3 * SPEED, false);
    world.key_every_ns = 300 * MS;
    next_key_ns = now_ns + 300 * MS;
    int64_t key_at = next_key_ns;
    uint16_t key = 0;
    int32_t waits_at_key = -1;
    int64_t peek = ++peeks_done;
    while (!machine_key_peek(&key)) {
        peek = ++peeks_done;
        if (waits_at_key < 0 && now_ns >= key_at)
            waits_at_key = waits;
        ASSERT_LT(peek, 10 * SPEED) << "the key is never seen";
    }
    EXPECT_EQ(key, KEY_Q);
    EXPECT_GE(machine_ns(peek), key_at - START_NS) << "seen only once the machine reached its moment";
    EXPECT_LE(machine_ns(peek), key_at - START_NS + AHEAD_MOST_NS);
    EXPECT_EQ(waits, waits_at_key) << "and without sleeping again";
}
