// The keyboard buffer and console as a program sees them.
#include "machine.h"
#include "machine_testing.h"

#include <gtest/gtest.h>

struct ConsoleCase {
    uint16_t key;
    int16_t resident;
    std::vector<uint8_t> bytes;
};

static const ConsoleCase CONSOLE_CASES[] = {
    {0x1E61, 1, {0x61}},       {0x48E0, 1, {0xE0, 0x48}}, {0x48E0, 0, {0xE0}}, {0x3B00, 1, {0x00, 0x3B}},
    {0x3B00, 0, {0x00, 0x3B}}, {0x00FF, 1, {0xFF}},       {0x1C0D, 0, {0x0D}},
};

TEST(Console, GivesEachKeyAsItsBytes)
{
    for (const ConsoleCase& c : CONSOLE_CASES) {
        machine_test_reset();
        machine_test_set_pairs(c.resident);
        machine_test_post_key(c.key);
        machine_test_post_key(0x1071);
        EXPECT_EQ(machine_test_pending_bytes(), static_cast<int32_t>(c.bytes.size()) + 1);
        for (uint8_t expected : c.bytes) {
            uint16_t seen = 0;
            ASSERT_EQ(machine_key_peek(&seen), 1);
            EXPECT_EQ(seen, c.key) << "peek sees the key until its last byte";
            EXPECT_EQ(machine_console_read(), expected) << std::hex << c.key;
        }
        uint16_t next = 0;
        ASSERT_EQ(machine_key_peek(&next), 1);
        EXPECT_EQ(next, 0x1071) << "the key is gone after its last byte";
    }
}

TEST(Console, PeekDoesNotConsume)
{
    machine_test_reset();
    machine_test_post_key(0x3920);
    uint16_t first = 0, second = 0;
    EXPECT_EQ(machine_key_peek(&first), 1);
    EXPECT_EQ(machine_key_peek(&second), 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(machine_test_pending_bytes(), 1);
}

TEST(Console, HeadlessMachineWithNoKeysSwitchesOff)
{
    machine_test_reset();
    uint16_t key = 0;
    EXPECT_EXIT(machine_key_peek(&key), testing::ExitedWithCode(3), "");
    EXPECT_EXIT(machine_console_read(), testing::ExitedWithCode(3), "");
}
