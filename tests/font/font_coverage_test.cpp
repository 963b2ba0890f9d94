// How much of code page 932 the font ROM covers, checked code by code
// against the characters that iconv knows.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "font_rom.h"
#include "machine.h"

namespace {

const int32_t ASSIGNED_CODES = 7882;  // code page 932 outside its user-defined area

bool is_user_defined(int32_t code)
{
    return code >= 0xF040 && code <= 0xF9FC;
}

bool is_assigned_single(int32_t code)
{
    return (code >= 0x20 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
}

// Whether the two bytes of a code decode as one code page 932 character.
bool decodes_as_one(iconv_t cd, int32_t code)
{
    char in[2] = {char(code >> 8), char(code & 0xFF)};
    char out[8];
    char* in_at = in;
    char* out_at = out;
    size_t in_left = 2, out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == size_t(-1))
        return false;
    return in_left == 0 && sizeof out - out_left == 4;
}

// Every code from 0000h to FFFFh that is an assigned character.
std::vector<bool> assigned_codes()
{
    std::vector<bool> assigned(0x10000, false);
    for (int32_t code = 0; code < 0x100; code++)
        assigned[code] = is_assigned_single(code);
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    EXPECT_NE(cd, iconv_t(-1)) << "iconv cannot decode CP932";
    if (cd == iconv_t(-1))
        return assigned;
    for (int32_t code = 0x100; code < 0x10000; code++)
        assigned[code] = !is_user_defined(code) && decodes_as_one(cd, code);
    iconv_close(cd);
    return assigned;
}

bool has_ink(uint16_t code)
{
    uint8_t glyph[32] = {};
    if (code < 0x00FF)
        machine_font_reader(1, 8, 16)(code, glyph);
    else
        machine_font_reader(0, 16, 16)(code, glyph);
    for (uint8_t byte : glyph)
        if (byte)
            return true;
    return false;
}

bool is_inkless_in_font(uint16_t code)
{
    for (int32_t i = 0; i < FONT_ROM_INKLESS_COUNT; i++)
        if (FONT_ROM_INKLESS_CODES[i] == code)
            return true;
    return false;
}

TEST(FontCoverage, ReportsAssignedCodesWithAGlyph)
{
    std::vector<bool> assigned = assigned_codes();
    int32_t total = 0, covered = 0;
    for (int32_t code = 0; code < 0x10000; code++) {
        if (!assigned[code])
            continue;
        total++;
        if (has_ink(uint16_t(code)) || is_inkless_in_font(uint16_t(code)))
            covered++;
    }
    std::printf("font coverage: %d of %d assigned code page 932 codes have a glyph\n", covered, total);
    EXPECT_EQ(total, ASSIGNED_CODES);
    EXPECT_EQ(covered, FONT_ROM_SOURCED_CODES) << "a code that a font has reads as blank";
}

TEST(FontCoverage, OnlyTheSpacesHaveNoInk)
{
    ASSERT_EQ(FONT_ROM_INKLESS_COUNT, 2);
    EXPECT_EQ(FONT_ROM_INKLESS_CODES[0], 0x0020);
    EXPECT_EQ(FONT_ROM_INKLESS_CODES[1], 0x8140);
}

TEST(FontCoverage, CodesThatAreNoCharacterReadBlank)
{
    std::vector<bool> assigned = assigned_codes();
    int32_t inked = 0;
    for (int32_t code = 0; code < 0x10000; code++)
        if (!assigned[code] && has_ink(uint16_t(code))) {
            if (inked++ < 10)
                ADD_FAILURE() << std::hex << "code " << code << " has ink";
        }
    EXPECT_EQ(inked, 0);
}

}  // namespace
