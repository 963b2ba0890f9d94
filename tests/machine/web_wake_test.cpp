// When the page frontend wakes: a frame on after a change, at the deadline
// while a key waits to be shown, just before a steady beat's next change,
// and a while on at a picture standing still, longer once it has stood still
// for good; never before the deadline.
#include "web_wake.h"

#include <gtest/gtest.h>

namespace {

const uint64_t MS = 1000000ull;

struct Case {
    const char* what;
    WebWake before;
    uint64_t now, deadline;
    bool changed, keys_waiting;
    uint64_t wake;
};

const Case CASES[] = {
    {"a change: the next frame", {}, 1000 * MS, 1001 * MS, true, false, 1000 * MS + WEB_FRAME_NS},
    {"a change, the deadline later", {}, 1000 * MS, 1100 * MS, true, false, 1100 * MS},
    {"still, no beat", {500 * MS, 0, 0, false}, 1000 * MS, 1001 * MS, false, false, 1250 * MS},
    {"still for good, no beat: a long sleep",
     {500 * MS, 0, 0, false},
     2500 * MS,
     2501 * MS,
     false,
     false,
     7500 * MS},
    {"still for good, the beat stopped: a long sleep",
     {1000 * MS, 1000 * MS, 0, false},
     3000 * MS,
     3001 * MS,
     false,
     false,
     8000 * MS},
    {"still, keys from a script: never for good",
     {500 * MS, 0, 0, true},
     2500 * MS,
     2501 * MS,
     false,
     false,
     2750 * MS},
    {"still, a beat's change a while off",
     {1000 * MS, 1000 * MS, 0, false},
     1100 * MS,
     1101 * MS,
     false,
     false,
     2000 * MS - WEB_FRAME_NS},
    {"still, a long beat's change far off",
     {1000 * MS, 2400 * MS, 0, false},
     1100 * MS,
     1101 * MS,
     false,
     false,
     2100 * MS},
    {"still, the beat's change near",
     {1000 * MS, 1000 * MS, 0, false},
     1900 * MS,
     1901 * MS,
     false,
     false,
     2000 * MS - WEB_FRAME_NS},
    {"still, at the beat's change",
     {1000 * MS, 1000 * MS, 0, false},
     1990 * MS,
     1991 * MS,
     false,
     false,
     1990 * MS + WEB_FRAME_NS},
    {"still, the beat's change overdue",
     {1000 * MS, 1000 * MS, 0, false},
     2200 * MS,
     2201 * MS,
     false,
     false,
     2450 * MS},
    {"still, a beat too long to be one",
     {1000 * MS, 3000 * MS, 0, false},
     1100 * MS,
     1101 * MS,
     false,
     false,
     1350 * MS},
    {"a key not yet shown: the deadline",
     {500 * MS, 0, 1050 * MS, false},
     1000 * MS,
     1004 * MS,
     false,
     false,
     1004 * MS},
    {"a key shown by a change",
     {500 * MS, 0, 1050 * MS, false},
     1000 * MS,
     1004 * MS,
     true,
     false,
     1000 * MS + WEB_FRAME_NS},
    {"a change while keys wait: on at the deadline",
     {500 * MS, 0, 1050 * MS, false},
     1000 * MS,
     1004 * MS,
     true,
     true,
     1004 * MS},
    {"a key that showed nothing, given up",
     {500 * MS, 0, 1050 * MS, false},
     1060 * MS,
     1061 * MS,
     false,
     false,
     1310 * MS},
};

TEST(WebWake, WakesAsTheTableSays)
{
    for (const Case& c : CASES) {
        WebWake wake = c.before;
        EXPECT_EQ(web_wake_plan(wake, c.now, c.deadline, c.changed, c.keys_waiting), c.wake) << c.what;
    }
}

// Two changes a second apart make a beat: the page then wakes a frame
// before the third, not four times a second on the way.
TEST(WebWake, TwoChangesMakeABeat)
{
    WebWake wake = {};
    web_wake_plan(wake, 1000 * MS, 1001 * MS, true, false);
    web_wake_plan(wake, 2000 * MS, 2001 * MS, true, false);
    EXPECT_EQ(wake.beat, 1000 * MS);
    EXPECT_EQ(web_wake_plan(wake, 2020 * MS, 2021 * MS, false, false), 3000 * MS - WEB_FRAME_NS);
}

// After a pause the picture is not still for good, whatever it was before:
// a falling piece goes on at once, not a long sleep later.
TEST(WebWake, ARestartIsNoStillness)
{
    WebWake wake = {1000 * MS, 1000 * MS, 0, false};
    web_wake_restart(wake, 9000 * MS);
    EXPECT_EQ(web_wake_plan(wake, 9001 * MS, 9002 * MS, false, false), 9001 * MS + WEB_STILL_NS);
}

TEST(WebWake, AKeyWakesAtTheDeadlineUntilShown)
{
    WebWake wake = {};
    web_wake_key(wake, 1000 * MS);
    EXPECT_EQ(web_wake_plan(wake, 1001 * MS, 1005 * MS, false, true), 1005 * MS);
    EXPECT_EQ(web_wake_plan(wake, 1005 * MS, 1009 * MS, true, false), 1005 * MS + WEB_FRAME_NS);
    EXPECT_EQ(web_wake_plan(wake, 1030 * MS, 1031 * MS, false, false), 1030 * MS + WEB_STILL_NS);
}

}  // namespace
