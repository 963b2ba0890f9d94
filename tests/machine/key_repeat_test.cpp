// The machine's key repeat, which the window and the page drive, on its own
// clock: the delay and the rate, a repeat passed over while the program has
// keys still to read, a late program, and the keys that never repeat.
#include "key_repeat.h"
#include "pc_keys.h"

#include <gtest/gtest.h>

const uint64_t MS = 1000000ull;

struct RepeatStep {
    uint64_t at_ms;
    bool buffer_empty;
    uint16_t expected;  // what key_repeat_due gives then
};

TEST(KeyRepeat, ComesAfterTheDelayAtTheRateOnlyToAnEmptyBuffer)
{
    const uint16_t KEY = 0x326D;
    const RepeatStep steps[] = {
        {169, true, 0},    // not yet: the delay is 170 ms
        {170, true, KEY},  // the first repeat
        {190, true, 0},    // then one every 50 ms
        {220, false, 0},   // due, but the program has not read the last key: passed over
        {230, true, 0},    // and not made up for
        {270, true, KEY}, {1000, true, KEY},  // a late program gets one, not a burst
        {1001, true, 0},  {1050, true, KEY},
    };
    key_repeat_set_timing(170, 20);
    key_repeat_press(7, KEY, 0);
    for (const RepeatStep& step : steps)
        EXPECT_EQ(key_repeat_due(step.at_ms * MS, step.buffer_empty), step.expected)
            << step.at_ms << " ms";
    key_repeat_release(7);
    EXPECT_EQ(key_repeat_next(), 0u);
    EXPECT_EQ(key_repeat_due(2000 * MS, true), 0);
}

TEST(KeyRepeat, ACharacterKeyRepeatsOnceItsTextHasCome)
{
    key_repeat_set_timing(170, 20);
    key_repeat_press(4, 0, 0);
    EXPECT_EQ(key_repeat_next(), 0u) << "no value yet: nothing to wake for";
    key_repeat_set_key(4, 0x1E61);
    EXPECT_EQ(key_repeat_next(), 170 * MS);
    key_repeat_release(5);  // another key let go: this one is still held
    EXPECT_EQ(key_repeat_due(170 * MS, true), 0x1E61);
    key_repeat_stop();
}

TEST(KeyRepeat, EscAndASettingOfNoneNeverRepeat)
{
    key_repeat_set_timing(170, 20);
    key_repeat_press(1, PC_KEY_ESC, 0);
    EXPECT_EQ(key_repeat_due(500 * MS, true), 0);
    key_repeat_set_timing(0, 30);
    key_repeat_press(2, PC_KEY_LEFT, 0);
    EXPECT_EQ(key_repeat_due(500 * MS, true), 0);
    EXPECT_EQ(key_repeat_next(), 0u);
}
