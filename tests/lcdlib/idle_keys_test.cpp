// poll_key and wait_key over a keyboard of the test's own, which can answer
// "no key" to a peek (the headless machine powers off instead).
#include <gtest/gtest.h>

#include "keys.h"
#include "machine.h"

namespace {

int32_t peeks = 0;
int32_t idle_peeks = 0;  // peeks to answer "no key" before the key shows
int32_t console_reads = 0;
uint16_t waiting_key = 0;

class IdleKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        peeks = 0;
        idle_peeks = 0;
        console_reads = 0;
        waiting_key = 0;
        pair_mode = 1;
    }
};

TEST_F(IdleKeysTest, NoKeyIsOnePeekAndNoConsoleRead)
{
    idle_peeks = 1000;
    EXPECT_EQ(poll_key(), KEY_NONE);
    EXPECT_EQ(peeks, 1);
    EXPECT_EQ(poll_key(), KEY_NONE);
    EXPECT_EQ(peeks, 2);
    EXPECT_EQ(console_reads, 0);
}

TEST_F(IdleKeysTest, WaitKeyPeeksUntilAKeyComes)
{
    idle_peeks = 25;
    waiting_key = 0x1071;
    EXPECT_EQ(wait_key(), 0x0071);
    EXPECT_EQ(peeks, 26);
    EXPECT_EQ(console_reads, 1);
}

}  // namespace

int16_t machine_key_peek(uint16_t* key)
{
    ++peeks;
    if (peeks <= idle_peeks)
        return 0;
    *key = waiting_key;
    return 1;
}

uint8_t machine_console_read()
{
    ++console_reads;
    return static_cast<uint8_t>(waiting_key);
}
