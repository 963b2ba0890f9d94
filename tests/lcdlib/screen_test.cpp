#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstring>
#include <vector>

#include "screen.h"
#include "screen_probe.h"
#include "machine_testing.h"

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_test_reset();
    }
};

TEST_F(ScreenTest, FourShadesOfOneByteGiveE4)
{
    for (int16_t x = 0; x < 4; ++x)
        put_pixel(x, 0, x);
    EXPECT_EQ(machine_screen()[0], 0xE4);
    EXPECT_EQ(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0)), std::vector<int32_t>{0});
}

struct KeepCase {
    int16_t x;
    uint8_t after;  // byte 0x7F01 once pixel x of it is set to 0 on all ones
};

void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << "x " << c.x;
}

class PutPixelKeepsNeighbours : public ScreenTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(PutPixelKeepsNeighbours, OnlyItsTwoBitsChange)
{
    std::memset(machine_screen(), 0xFF, MACHINE_SCREEN_BYTES);
    put_pixel(GetParam().x, 0x7F, 0);
    EXPECT_EQ(machine_screen()[0x7F01], GetParam().after);
    EXPECT_EQ(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0xFF)),
              std::vector<int32_t>{0x7F01});
}

INSTANTIATE_TEST_SUITE_P(EachPositionInByte, PutPixelKeepsNeighbours,
                         ::testing::Values(KeepCase{4, 0xFC}, KeepCase{5, 0xF3}, KeepCase{6, 0xCF},
                                           KeepCase{7, 0x3F}));

struct AddressCase {
    int16_t x, y;
    int32_t offset;  // the one byte that changes
    uint8_t value;   // its value after shade 3 on a cleared screen
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << "(" << c.x << ", " << c.y << ")";
}

class PutPixelAddress : public ScreenTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(PutPixelAddress, LandsInTheByteOfTheAddressRule)
{
    const AddressCase& c = GetParam();
    put_pixel(c.x, c.y, 3);
    EXPECT_EQ(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0)),
              std::vector<int32_t>{c.offset});
    EXPECT_EQ(machine_screen()[c.offset], c.value);
    if (c.x >= 0) {
        EXPECT_EQ(screen_offset(c.x, c.y), c.offset);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WrapAround, PutPixelAddress,
    ::testing::Values(AddressCase{639, 239, 239 * 256 + 159, 0xC0},  // last shown pixel
                      AddressCase{0, 240, 0xF000, 0x03},             // hidden rows
                      AddressCase{1, 256, 0x0000, 0x0C},             // y 256 is row 0
                      AddressCase{2, -1, 0xFF00, 0x30},              // y -1 is row 255
                      AddressCase{640, 0, 160, 0x03},                // hidden bytes of the row
                      AddressCase{1023, 5, 5 * 256 + 255, 0xC0},
                      AddressCase{1024, 5, 6 * 256, 0x03},  // into the row below
                      AddressCase{-4, 0, 0xFFFF, 0x03},     // before the start of row 0
                      AddressCase{-4, 1, 0x00FF, 0x03},
                      AddressCase{1024, 255, 0x0000, 0x03},  // past FFFFh to 0000h
                      AddressCase{32767, 255, (0xFF00 + 8191) & 0xFFFF, 0xC0}));

TEST_F(ScreenTest, NegativeXNotMultipleOfFourChangesNothing)
{
    scramble_screen();
    std::vector<uint8_t> before = screen_copy();
    for (int16_t x : {-1, -2, -3, -5, -7, -32767})
        put_pixel(x, 0, 2);
    EXPECT_TRUE(changed_bytes(before).empty());
}

TEST_F(ScreenTest, ShadeArgumentUsesLowTwoBits)
{
    put_pixel(0, 0, 255);
    fill_rect(4, 0, 4, 0, 255);
    draw_line(8, 0, 8, 0, 255);
    draw_frame(12, 0, 12, 0, 255);
    put_pixel(16, 0, 6);
    put_pixel(20, 0, -1);
    put_pixel(24, 0, 4);
    EXPECT_EQ(shade_at(0, 0), 3);
    EXPECT_EQ(shade_at(4, 0), 3);
    EXPECT_EQ(shade_at(8, 0), 3);
    EXPECT_EQ(shade_at(12, 0), 3);
    EXPECT_EQ(shade_at(16, 0), 2);
    EXPECT_EQ(shade_at(20, 0), 3);
    EXPECT_EQ(shade_at(24, 0), 0);
}

TEST_F(ScreenTest, FillRectCoversBothCornersAndNothingElse)
{
    fill_rect(5, 5, 5, 5, 1);
    EXPECT_EQ(inked_pixels(), (std::vector<Pixel>{{5, 5}}));

    machine_test_reset();
    fill_rect(3, 2, 9, 4, 2);
    std::vector<Pixel> inked = inked_pixels();
    ASSERT_EQ(inked.size(), 7u * 3u);
    EXPECT_EQ(inked.front(), (Pixel{3, 2}));
    EXPECT_EQ(inked.back(), (Pixel{9, 4}));
    EXPECT_EQ(shade_at(6, 3), 2);
}

TEST_F(ScreenTest, FillRectWithCornersOutOfOrderDrawsNothing)
{
    fill_rect(10, 0, 9, 239, 3);
    fill_rect(0, 10, 639, 9, 3);
    EXPECT_TRUE(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0)).empty());
}

TEST_F(ScreenTest, FillRectEndsAtTheLargestCoordinate)
{
    fill_rect(32766, 0, 32767, 0, 3);
    EXPECT_EQ(machine_screen()[8191], 0xF0);
    EXPECT_EQ(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0)).size(), 1u);
}

class ClearScreenShade : public ScreenTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(ClearScreenShade, SetsShownBytesAndLeavesHiddenOnes)
{
    std::memset(machine_screen(), 0x5A, MACHINE_SCREEN_BYTES);
    int16_t shade = GetParam();
    clear_screen(shade);
    const uint8_t* s = machine_screen();
    for (int32_t row = 0; row < 256; ++row) {
        for (int32_t b = 0; b < 256; ++b) {
            bool shown = row < 240 && b < 160;
            ASSERT_EQ(s[row * 256 + b], shown ? shade * 0x55 : 0x5A) << row << "," << b;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllShades, ClearScreenShade, ::testing::Values(0, 1, 2, 3));

TEST_F(ScreenTest, ShallowLineTrailsTheExactLine)
{
    draw_line(0, 0, 10, 3, 1);
    EXPECT_EQ(
        inked_pixels(),
        (std::vector<Pixel>{
            {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 3}}));
}

TEST_F(ScreenTest, RisingLineIsTheMirrorImage)
{
    draw_line(0, 3, 10, 0, 1);
    std::vector<Pixel> expected = {{10, 0}, {7, 1}, {8, 1}, {9, 1}, {4, 2}, {5, 2},
                                   {6, 2},  {0, 3}, {1, 3}, {2, 3}, {3, 3}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(inked_pixels(), expected);
}

TEST_F(ScreenTest, SteepLineStepsY)
{
    draw_line(0, 0, 3, 10, 1);
    std::vector<Pixel> inked = inked_pixels();
    ASSERT_EQ(inked.size(), 11u);
    for (int16_t y = 0; y <= 10; ++y)
        EXPECT_EQ(inked[y], (Pixel{static_cast<int16_t>(3 * y / 10), y}));
}

TEST_F(ScreenTest, EqualSpansGiveTheExactDiagonal)
{
    draw_line(2, 7, 7, 2, 1);
    std::vector<Pixel> inked = inked_pixels();
    ASSERT_EQ(inked.size(), 6u);
    for (int16_t k = 0; k < 6; ++k)
        EXPECT_EQ(inked[k], (Pixel{static_cast<int16_t>(7 - k), static_cast<int16_t>(2 + k)}));
}

TEST_F(ScreenTest, LineOfOnePointSetsIt)
{
    draw_line(7, 9, 7, 9, 2);
    EXPECT_EQ(inked_pixels(), (std::vector<Pixel>{{7, 9}}));
}

struct LineCase {
    int16_t x0, y0, x1, y1;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << "(" << c.x0 << ", " << c.y0 << ")-(" << c.x1 << ", " << c.y1 << ")";
}

class LineEndOrder : public ScreenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineEndOrder, SamePixelsWhicheverEndComesFirst)
{
    const LineCase& c = GetParam();
    draw_line(c.x0, c.y0, c.x1, c.y1, 3);
    std::vector<Pixel> forward = inked_pixels();
    machine_test_reset();
    draw_line(c.x1, c.y1, c.x0, c.y0, 3);
    EXPECT_EQ(inked_pixels(), forward);
    EXPECT_FALSE(forward.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, LineEndOrder,
                         ::testing::Values(LineCase{0, 0, 10, 3}, LineCase{0, 3, 10, 0},
                                           LineCase{5, 100, 639, 7}, LineCase{300, 0, 301, 239},
                                           LineCase{20, 20, 100, 20}, LineCase{50, 10, 50, 90},
                                           LineCase{7, 3, 2, 9}));

TEST_F(ScreenTest, FrameWithReversedCornersIsTheSame)
{
    draw_frame(0, 0, 10, 10, 1);
    std::vector<Pixel> plain = inked_pixels();
    EXPECT_EQ(plain.size(), 40u);
    EXPECT_EQ(shade_at(5, 5), 0);
    EXPECT_EQ(shade_at(10, 5), 1);
    EXPECT_EQ(shade_at(5, 10), 1);

    for (LineCase corners : {LineCase{10, 10, 0, 0}, LineCase{0, 10, 10, 0}}) {
        machine_test_reset();
        draw_frame(corners.x0, corners.y0, corners.x1, corners.y1, 1);
        EXPECT_EQ(inked_pixels(), plain);
    }
}

TEST_F(ScreenTest, FlatFrameIsOneLine)
{
    draw_frame(4, 6, 4, 16, 2);
    std::vector<Pixel> inked = inked_pixels();
    ASSERT_EQ(inked.size(), 11u);
    EXPECT_EQ(inked.front(), (Pixel{4, 6}));
    EXPECT_EQ(inked.back(), (Pixel{4, 16}));
}

TEST_F(ScreenTest, FillBytesReachesOneByteBeyondTheLastColumn)
{
    std::memset(machine_screen(), 0x5A, MACHINE_SCREEN_BYTES);
    std::vector<uint8_t> before = screen_copy();
    fill_bytes(5, 2, 9, 3, 2);
    std::vector<int32_t> expected;
    for (int32_t row : {2, 3})
        for (int32_t b = 1; b <= 3; ++b)
            expected.push_back(row * 256 + b);
    EXPECT_EQ(changed_bytes(before), expected);
    for (int32_t offset : expected)
        EXPECT_EQ(machine_screen()[offset], 0xAA);
}

TEST_F(ScreenTest, FillBytesWrapsPastTheLastByte)
{
    fill_bytes(1023, 255, 1023, 255, 3);
    EXPECT_EQ(machine_screen()[0xFFFF], 0xFF);
    EXPECT_EQ(machine_screen()[0x0000], 0xFF);
    EXPECT_EQ(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0)).size(), 2u);
}

TEST_F(ScreenTest, FillBytesWithCornersOutOfOrderDrawsNothing)
{
    fill_bytes(10, 0, 9, 5, 3);
    fill_bytes(0, 5, 9, 4, 3);
    EXPECT_TRUE(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0)).empty());
}

TEST(SwapValues, ExchangesTheTwoVariables)
{
    int16_t a = -7, b = 32767;
    swap_values(a, b);
    EXPECT_EQ(a, 32767);
    EXPECT_EQ(b, -7);
}

}  // namespace
