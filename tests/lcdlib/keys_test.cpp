#include <gtest/gtest.h>

#include <ostream>

#include "keys.h"
#include "machine_testing.h"

namespace {

const uint16_t LETTER_Z = 0x2C7A;  // a key that follows, to show what was taken

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_test_reset();
    }
};

struct KeyCase {
    uint16_t reported;  // as the keyboard gives it
    int16_t pairs;      // pair_mode, and whether the resident program is loaded
    KeyCode returned;
    int32_t bytes;  // console bytes the key takes
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << "key " << std::hex << c.reported << " pair_mode " << c.pairs;
}

class PollKey : public KeysTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PollKey, ReturnsTheKeyAndTakesExactlyItsBytes)
{
    const KeyCase& c = GetParam();
    pair_mode = c.pairs;
    machine_test_set_pairs(c.pairs);
    machine_test_post_key(c.reported);
    machine_test_post_key(LETTER_Z);
    ASSERT_EQ(machine_test_pending_bytes(), c.bytes + 1);
    EXPECT_EQ(poll_key(), c.returned);
    EXPECT_EQ(machine_test_pending_bytes(), 1);
    EXPECT_EQ(poll_key(), 0x007A);
    EXPECT_EQ(machine_test_pending_bytes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, PollKey,
                         ::testing::Values(KeyCase{0x1E61, 1, 0x0061, 1},  // a
                                           KeyCase{0x1E61, 0, 0x0061, 1},
                                           KeyCase{0x48E0, 1, 0x48E0, 2},  // cursor up, resident program
                                           KeyCase{0x48E0, 0, 0x48E0, 1},  // cursor up, plain console
                                           KeyCase{0x50E0, 0, 0x50E0, 1},
                                           KeyCase{0x3B00, 1, 0x3B00, 2},  // character byte 00h
                                           KeyCase{0x3B00, 0, 0x3B00, 2},
                                           KeyCase{0x00FF, 1, 0x00FF, 1},  // not KEY_NONE
                                           KeyCase{0x1C0D, 1, 0x000D, 1},  // scan code dropped
                                           KeyCase{0x011B, 0, KEY_ESC, 1},
                                           KeyCase{0x3920, 1, KEY_SPACE, 1}));

TEST_F(KeysTest, WaitKeyReturnsTheWaitingKey)
{
    pair_mode = 1;
    machine_test_post_key(0x4BE0);
    EXPECT_EQ(wait_key(), KEY_LEFT);
    EXPECT_EQ(machine_test_pending_bytes(), 0);
}

TEST_F(KeysTest, PairModeWithoutResidentProgramSwallowsTheNextKey)
{
    pair_mode = 1;
    machine_test_set_pairs(0);
    machine_test_post_key(KEY_UP);
    machine_test_post_key(LETTER_Z);
    EXPECT_EQ(poll_key(), KEY_UP);
    EXPECT_EQ(machine_test_pending_bytes(), 0);
}

TEST_F(KeysTest, PairModeWithoutResidentProgramWaitsForAnotherKey)
{
    EXPECT_EXIT(
        {
            pair_mode = 1;
            machine_test_set_pairs(0);
            machine_test_post_key(KEY_UP);
            poll_key();
        },
        ::testing::ExitedWithCode(3), "");
}

struct FoldCase {
    KeyCode key;
    KeyCode folded;
};

void PrintTo(const FoldCase& c, std::ostream* os)
{
    *os << "key " << std::hex << c.key;
}

class FoldKey : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldKey, CapitalisesOnlyLowerCaseLetters)
{
    EXPECT_EQ(fold_key(GetParam().key), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(Values, FoldKey,
                         ::testing::Values(FoldCase{0x0061, 0x0041}, FoldCase{0x007A, 0x005A},
                                           FoldCase{0x0071, 0x0051}, FoldCase{0x0060, 0x0060},
                                           FoldCase{0x007B, 0x007B}, FoldCase{0x0041, 0x0041},
                                           FoldCase{0x0161, 0x0161}, FoldCase{KEY_UP, KEY_UP},
                                           FoldCase{KEY_NONE, KEY_NONE}));

}  // namespace
