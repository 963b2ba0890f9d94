#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>
#include <vector>

#include "screen.h"
#include "screen_probe.h"
#include "machine_testing.h"
#include "text.h"

namespace {

// What the fake readers hand out, and a log of the codes they were asked for.
uint8_t fake_glyph[32];
std::vector<uint16_t> single_codes;
std::vector<uint16_t> double_codes;

void fake_single(uint16_t code, uint8_t* glyph)
{
    single_codes.push_back(code);
    std::memcpy(glyph, fake_glyph, 16);
}

void fake_double(uint16_t code, uint8_t* glyph)
{
    double_codes.push_back(code);
    std::memcpy(glyph, fake_glyph, 32);
}

// A digit's glyph: one ink pixel, at column d of row 0 for digits 0 to 7
// and at column d - 8 of row 1 for 8 and 9.
void digit_reader(uint16_t code, uint8_t* glyph)
{
    single_codes.push_back(code);
    std::memset(glyph, 0, 16);
    int32_t d = code - '0';
    glyph[d / 8] = static_cast<uint8_t>(0x80 >> (d % 8));
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_test_reset();
        clear_screen(1);
        glyph_width = 8;
        glyph_height = 16;
        single_byte_reader = fake_single;
        double_byte_reader = fake_double;
        std::memset(glyph_buffer, 0, sizeof glyph_buffer);
        std::memset(fake_glyph, 0xFF, sizeof fake_glyph);
        single_codes.clear();
        double_codes.clear();
    }
};

// Columns of row y, from x0 on, that hold the given shade, as a string of
// '#' (that shade) and '.' (anything else).
std::string row_marks(int16_t x0, int16_t y, int16_t width, int16_t shade)
{
    std::string marks;
    for (int16_t x = x0; x < x0 + width; ++x)
        marks += shade_at(x, y) == shade ? '#' : '.';
    return marks;
}

// Shades of row y from x0 on, one digit a pixel.
std::string row_shades(int16_t x0, int16_t y, int16_t width)
{
    std::string shades;
    for (int16_t x = x0; x < x0 + width; ++x)
        shades += static_cast<char>('0' + shade_at(x, y));
    return shades;
}

// The digits that digit_reader's glyphs show in count cells from x.
std::string shown_digits(int16_t x, int16_t y, int16_t count)
{
    std::string digits;
    for (int16_t cell = 0; cell < count; ++cell) {
        char found = '?';
        for (int16_t d = 0; d < 10; ++d)
            if (shade_at(x + 8 * cell + d % 8, y + d / 8) == 3)
                found = static_cast<char>('0' + d);
        if (shade_at(x + 8 * cell + 7, y + 15) != 0)
            found = '?';
        digits += found;
    }
    return digits;
}

struct FetchCase {
    uint16_t code;
    bool single;
    int16_t cell_width;
};

void PrintTo(const FetchCase& c, std::ostream* os)
{
    *os << "code " << std::hex << c.code;
}

class FetchByCode : public TextTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(FetchByCode, PicksTheReaderAndCellWidth)
{
    const FetchCase& c = GetParam();
    draw_char(0, 0, c.code, 3, 0);
    EXPECT_EQ(single_codes, c.single ? std::vector<uint16_t>{c.code} : std::vector<uint16_t>{});
    EXPECT_EQ(double_codes, c.single ? std::vector<uint16_t>{} : std::vector<uint16_t>{c.code});
    std::string solid(c.cell_width, '#');
    EXPECT_EQ(row_marks(0, 0, 24, 3), solid + std::string(24 - c.cell_width, '.'));
    EXPECT_EQ(row_marks(0, 15, 24, 3), solid + std::string(24 - c.cell_width, '.'));
    EXPECT_EQ(shade_at(0, 16), 1);
}

INSTANTIATE_TEST_SUITE_P(Codes, FetchByCode,
                         ::testing::Values(FetchCase{0x0041, true, 8}, FetchCase{0x00FE, true, 8},
                                           FetchCase{0x00FF, false, 16}, FetchCase{0x8140, false, 16},
                                           FetchCase{0xFFFF, false, 16}));

TEST_F(TextTest, GlyphBitsRunFromTheMostSignificantLeftwards)
{
    std::memset(fake_glyph, 0, sizeof fake_glyph);
    fake_glyph[0] = 0x81;
    fake_glyph[15] = 0x40;
    draw_char(16, 8, 'A', 3, 0);
    EXPECT_EQ(row_marks(16, 8, 8, 3), "#......#");
    EXPECT_EQ(row_marks(16, 23, 8, 3), ".#......");
    EXPECT_EQ(row_marks(16, 12, 8, 0), "########");

    std::memset(fake_glyph, 0, sizeof fake_glyph);
    fake_glyph[0] = 0x80;
    fake_glyph[1] = 0x01;
    fake_glyph[31] = 0x02;
    draw_char(16, 40, 0x889F, 2, 0);
    EXPECT_EQ(row_marks(16, 40, 16, 2), "#..............#");
    EXPECT_EQ(row_marks(16, 55, 16, 2), "..............#.");
}

TEST_F(TextTest, NarrowGlyphLeavesItsLastColumnsBackgroundAndOverlaps)
{
    glyph_width = 6;
    draw_text(0, 0, "AB", 3, 0);
    EXPECT_EQ(row_shades(0, 0, 16), "3333333333330011");
}

TEST_F(TextTest, ShortGlyphLeavesItsLastRowsBackground)
{
    glyph_height = 12;
    draw_char(0, 0, 0x8140, 3, 0);
    EXPECT_EQ(row_marks(0, 11, 16, 3), std::string(16, '#'));
    EXPECT_EQ(row_marks(0, 12, 16, 0), std::string(16, '#'));
    EXPECT_EQ(row_marks(0, 15, 16, 0), std::string(16, '#'));
}

struct NoneCase {
    int16_t fg, bg;
    const char* top;     // row 0: ink 0x81
    const char* middle;  // row 1: no ink
};

void PrintTo(const NoneCase& c, std::ostream* os)
{
    *os << "fg " << c.fg << " bg " << c.bg;
}

class ShadeNone : public TextTest, public ::testing::WithParamInterface<NoneCase> {};

TEST_P(ShadeNone, LeavesThatRoleUnchanged)
{
    std::memset(fake_glyph, 0, sizeof fake_glyph);
    fake_glyph[0] = 0x81;
    draw_text(0, 0, "A", GetParam().fg, GetParam().bg);
    EXPECT_EQ(row_shades(0, 0, 8), GetParam().top);
    EXPECT_EQ(row_shades(0, 1, 8), GetParam().middle);
}

INSTANTIATE_TEST_SUITE_P(Roles, ShadeNone,
                         ::testing::Values(NoneCase{3, 0, "30000003", "00000000"},
                                           NoneCase{3, 255, "31111113", "11111111"},
                                           NoneCase{3, -1, "31111113", "11111111"},
                                           NoneCase{3, 0x01FF, "31111113", "11111111"},
                                           NoneCase{-1, 2, "12222221", "22222222"},
                                           NoneCase{255, -1, "11111111", "11111111"}));

TEST_F(TextTest, DrawGlyphSkipsShadeNoneGivenAsMinusOne)
{
    std::memset(glyph_buffer, 0, sizeof glyph_buffer);
    glyph_buffer[0] = 0x80;
    draw_glyph(0, 0, 'A', 3, -1);
    EXPECT_EQ(row_marks(0, 0, 8, 3), "#.......");
    EXPECT_EQ(row_marks(0, 0, 8, 1), ".#######");
}

TEST_F(TextTest, FetchWithoutReaderKeepsTheBuffer)
{
    single_byte_reader = 0;
    glyph_buffer[3] = 0x5A;
    font_fetch('A');
    EXPECT_EQ(glyph_buffer[3], 0x5A);
    draw_char(0, 0, 'A', 3, 0);
    EXPECT_EQ(row_marks(0, 3, 8, 3), ".#.##.#.");
    EXPECT_EQ(row_marks(0, 2, 8, 0), "########");
}

TEST_F(TextTest, EmptyTextDrawsNothing)
{
    std::vector<uint8_t> before = screen_copy();
    draw_text(0, 0, "", 3, 0);
    EXPECT_TRUE(changed_bytes(before).empty());
    EXPECT_TRUE(single_codes.empty());
}

TEST_F(TextTest, LoneLeadByteAtTheEndIsNotDrawn)
{
    draw_text(0, 0, "\x41\x82", 3, 0);
    EXPECT_EQ(single_codes, std::vector<uint16_t>{0x41});
    EXPECT_TRUE(double_codes.empty());
    EXPECT_EQ(row_marks(0, 0, 16, 3), "########........");
}

struct SplitCase {
    uint8_t first;
    bool lead;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << "byte " << std::hex << int(c.first);
}

class LeadBytes : public TextTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LeadBytes, LeadByteTakesTheNextByteWhateverItIs)
{
    const char text[] = {static_cast<char>(GetParam().first), 0x01, 0};
    draw_text(0, 0, text, 3, 0);
    if (GetParam().lead) {
        EXPECT_EQ(double_codes,
                  std::vector<uint16_t>{static_cast<uint16_t>(GetParam().first << 8 | 0x01)});
        EXPECT_TRUE(single_codes.empty());
    } else {
        EXPECT_EQ(single_codes, (std::vector<uint16_t>{GetParam().first, 0x01}));
        EXPECT_TRUE(double_codes.empty());
    }
    EXPECT_EQ(row_marks(0, 0, 17, 3), std::string(16, '#') + ".");
}

INSTANTIATE_TEST_SUITE_P(Bytes, LeadBytes,
                         ::testing::Values(SplitCase{0x80, true}, SplitCase{0x9F, true},
                                           SplitCase{0xE0, true}, SplitCase{0xFD, true},
                                           SplitCase{0xFF, true}, SplitCase{0x7F, false},
                                           SplitCase{0xA0, false}, SplitCase{0xDF, false},
                                           SplitCase{0x1B, false}));

TEST_F(TextTest, MixedTextAdvancesByGlyphWidth)
{
    draw_text(100, 50,
              "A\x82\xA0"
              "BC",
              3, 0);
    EXPECT_EQ(single_codes, (std::vector<uint16_t>{'A', 'B', 'C'}));
    EXPECT_EQ(double_codes, std::vector<uint16_t>{0x82A0});
    EXPECT_EQ(row_marks(100, 50, 41, 3), std::string(40, '#') + ".");
    EXPECT_EQ(shade_at(99, 50), 1);
    EXPECT_EQ(shade_at(100, 49), 1);

    std::memset(fake_glyph, 0, sizeof fake_glyph);
    fake_glyph[0] = 0x80;
    fake_glyph[1] = 0x80;
    draw_text(100, 80,
              "A\x82\xA0"
              "BC",
              3, 0);
    EXPECT_EQ(row_marks(100, 80, 41, 3), "#.......#.......#.......#.......#........");
}

TEST_F(TextTest, TextHandsOnTheLowByteOfEachShade)
{
    std::memset(fake_glyph, 0, sizeof fake_glyph);
    fake_glyph[0] = 0x80;
    draw_text(0, 0, "A", 0x0102, 0x7FFF);
    EXPECT_EQ(row_marks(0, 0, 8, 2), "#.......");
    EXPECT_EQ(row_marks(0, 0, 8, 1), ".#######");
}

struct NumberCase {
    int16_t count;
    uint32_t value;
    const char* digits;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << "count " << c.count << " value " << c.value;
}

class DrawNumber : public TextTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DrawNumber, ShowsTheLowestDigitsWithLeadingZeros)
{
    single_byte_reader = digit_reader;
    const NumberCase& c = GetParam();
    draw_number(40, 100, c.count, c.value);
    EXPECT_EQ(shown_digits(40, 100, c.count), c.digits);
    EXPECT_EQ(single_codes.front(), c.digits[c.count - 1]);
    EXPECT_EQ(shade_at(39, 100), 1);
    EXPECT_EQ(shade_at(40 + 8 * c.count, 100), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DrawNumber,
    ::testing::Values(NumberCase{5, 240, "00240"}, NumberCase{5, 1234567, "34567"},
                      NumberCase{5, static_cast<uint32_t>(int32_t(int16_t(-1))), "67295"},
                      NumberCase{1, 9, "9"}, NumberCase{10, 4294967295u, "4294967295"},
                      NumberCase{5, 0, "00000"}));

TEST_F(TextTest, NumberCellsAreOpaqueAndEightPixelsApart)
{
    single_byte_reader = digit_reader;
    glyph_width = 6;
    draw_number(0, 0, 3, 504);
    EXPECT_EQ(shown_digits(0, 0, 3), "504");
    for (int16_t y = 0; y < 16; ++y)
        for (int16_t x = 0; x < 24; ++x)
            ASSERT_NE(shade_at(x, y), 1) << x << "," << y;
}

TEST_F(TextTest, NumberOfNoDigitsDrawsNothing)
{
    single_byte_reader = digit_reader;
    std::vector<uint8_t> before = screen_copy();
    draw_number(0, 0, 0, 123);
    draw_number(0, 0, -1, 123);
    draw_number(0, 0, -32768, 123);
    EXPECT_TRUE(changed_bytes(before).empty());
    EXPECT_TRUE(single_codes.empty());
}

TEST_F(TextTest, NumberWiderThanAnyPlaceShowsZerosAtTheFront)
{
    single_byte_reader = digit_reader;
    draw_number(0, 0, 40, 4294967295u);
    EXPECT_EQ(shown_digits(0, 0, 40).substr(0, 8), "00000000");
    EXPECT_EQ(shown_digits(0, 0, 40).substr(30), "4294967295");
}

TEST_F(TextTest, FastGlyphMapsEachBitToAFullPixel)
{
    for (int r = 0; r < 16; ++r)
        glyph_buffer[r] = static_cast<uint8_t>(r << 4 | (15 - r));
    std::vector<uint8_t> before = screen_copy();
    draw_glyph_fast(6, 20, 'A');
    for (int16_t r = 0; r < 16; ++r) {
        std::string expected;
        for (int c = 0; c < 8; ++c)
            expected += (glyph_buffer[r] >> (7 - c)) & 1 ? '3' : '0';
        EXPECT_EQ(row_shades(4, 20 + r, 8), expected) << r;
    }
    EXPECT_EQ(changed_bytes(before).size(), 32u);
}

TEST_F(TextTest, FastDoubleGlyphWritesFourBytesARow)
{
    for (int i = 0; i < 32; ++i)
        glyph_buffer[i] = static_cast<uint8_t>(0x80 >> (i % 8));
    std::vector<uint8_t> before = screen_copy();
    draw_glyph_fast(0, 0, 0x8140);
    EXPECT_EQ(changed_bytes(before).size(), 64u);
    EXPECT_EQ(row_shades(0, 0, 17), "30000000030000001");
    EXPECT_EQ(row_shades(0, 15, 17), "00000030000000031");
    EXPECT_EQ(shade_at(0, 16), 1);
}

TEST_F(TextTest, FastGlyphDrawsGlyphHeightRowsAtMostSixteen)
{
    std::memset(glyph_buffer, 0xFF, sizeof glyph_buffer);
    glyph_height = 4;
    std::vector<uint8_t> before = screen_copy();
    draw_glyph_fast(0, 0, 0x8140);
    EXPECT_EQ(changed_bytes(before).size(), 4u * 4u);

    machine_test_reset();
    glyph_height = 40;
    draw_glyph_fast(0, 0, 0x8140);
    EXPECT_EQ(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0)).size(), 16u * 4u);
}

TEST_F(TextTest, FastGlyphWrapsInsideScreenMemory)
{
    std::memset(glyph_buffer, 0xFF, sizeof glyph_buffer);
    glyph_height = 2;
    machine_test_reset();
    draw_glyph_fast(1020, 255, 'A');
    EXPECT_EQ(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0)),
              (std::vector<int32_t>{0x0000, 0x00FF, 0x0100, 0xFFFF}));
}

TEST(FontService, InitFindsBothReadersOfTheFirmwareFont)
{
    machine_test_reset();
    EXPECT_EQ(font_init(8, 16), 3);
    EXPECT_EQ(glyph_width, 8);
    EXPECT_EQ(glyph_height, 16);
    ASSERT_NE(single_byte_reader, nullptr);
    ASSERT_NE(double_byte_reader, nullptr);
    EXPECT_EQ(font_query(1, 8, 16), single_byte_reader);
    EXPECT_EQ(font_query(0, 16, 16), double_byte_reader);

    draw_text(0, 0, "A\x82\xA0", 3, 0);
    int32_t first = 0, second = 0;
    for (int16_t y = 0; y < 16; ++y) {
        for (int16_t x = 0; x < 8; ++x)
            first += shade_at(x, y) == 3;
        for (int16_t x = 8; x < 24; ++x)
            second += shade_at(x, y) == 3;
    }
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_EQ(shade_at(24, 0), 0);
}

TEST(FontService, SizesWithoutAFontFindNoReader)
{
    EXPECT_EQ(font_init(8, 12), 0);
    EXPECT_EQ(single_byte_reader, nullptr);
    EXPECT_EQ(double_byte_reader, nullptr);
    EXPECT_EQ(font_query(0, 8, 16), nullptr);
}

}  // namespace
