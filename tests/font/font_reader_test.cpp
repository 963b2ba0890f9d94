// The font service's answers and the glyphs its readers write.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "machine.h"

namespace {

struct ReaderCase {
    int16_t single_byte, width, height;
    bool exists;
};

const ReaderCase READER_CASES[] = {
    {1, 8, 16, true},  {-1, 8, 16, true},  {0, 16, 16, true},  {1, 16, 16, false},
    {0, 8, 16, false}, {1, 12, 12, false}, {0, 12, 12, false}, {0, 24, 24, false},
    {1, 8, 8, false},  {1, 6, 12, false},  {0, 16, 8, false},  {0, 0, 0, false},
};

TEST(FontService, HasReadersFor8x16SingleAnd16x16DoubleOnly)
{
    for (const ReaderCase& c : READER_CASES) {
        GlyphReader reader = machine_font_reader(c.single_byte, c.width, c.height);
        EXPECT_EQ(reader != 0, c.exists)
            << "kind " << c.single_byte << ", " << c.width << " x " << c.height;
    }
    EXPECT_NE(machine_font_reader(1, 8, 16), machine_font_reader(0, 16, 16));
}

// Reads a glyph into a buffer filled with a marker first, as the library's
// 32-byte glyph buffer would hold the glyph fetched before.
struct Read {
    uint8_t bytes[32];
};

Read read_glyph(uint16_t code)
{
    Read result;
    std::memset(result.bytes, 0xAA, sizeof result.bytes);
    GlyphReader reader = code < 0x00FF ? machine_font_reader(1, 8, 16) : machine_font_reader(0, 16, 16);
    reader(code, result.bytes);
    return result;
}

std::string hex_of(const uint8_t* bytes, int32_t count)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    for (int32_t i = 0; i < count; i++) {
        text += DIGITS[bytes[i] >> 4];
        text += DIGITS[bytes[i] & 15];
    }
    return text;
}

TEST(FontService, SingleByteReaderWritesSixteenBytesOnly)
{
    Read read = read_glyph('A');
    for (int32_t i = 16; i < 32; i++)
        EXPECT_EQ(read.bytes[i], 0xAA) << "byte " << i;
}

struct GlyphCase {
    uint16_t code;
    const char* rows;  // the font's bitmap rows, top first, as hex
};

// Bitmaps as the source fonts give them: 8 x 16 JIS X 0201, 16 x 16 JIS X 0208
// (by the code's JIS row and cell), and the Unicode font for code page 932's
// NEC and IBM extensions.
const GlyphCase GLYPH_CASES[] = {
    {0x0041, "0010102828284444447C828282820000"},  // A
    {0x007E, "FF000000000000000000000000000000"},  // JIS X 0201 overline
    {0x00B1, "0000FE02121214181010202040800000"},  // half-width katakana a
    {0x82A0,
     "0200020002601F800200024003F004480C441482248223022504181800600000"},  // hiragana a, JIS 2422
    {0x8160, "0000000000000000000000001C00230240C40038000000000000000000000000"},  // wave dash, JIS 2141
    {0x8180,
     "00000000000001800180000000003FFC00000000018001800000000000000000"},  // division sign, JIS 2160
    {0x889F,
     "00003FFF0220022002201FFC12241224122412241FFC0220022002207FFF0000"},  // first kanji, JIS 3021
    {0x9FFC, "11200920097F024402A445182D18252405C3151025FF25182534445244914410"},  // JIS 5E7E
    {0xE040, "110408880BFE002001FC402027FF204008220BE2103417A820A4212246214060"},  // JIS 5F21
    {0xEAA4,
     "00003FBE242224222F222922293E2F20242024213FA1001F1444122221114111"},  // last kanji, JIS 7426
    {0x8740, "07E01818200440824182828180818081808180818081408243E22004181807E0"},  // circled one, U+2460
    {0xED40, "101033FF2244CAFE5A44327C22004BFFFA102AFE2292AAFEAA92AAFE24442183"},  // U+7E8A
    {0xFA40,
     "000000000180018000000000038000800080008000800080008003E000000000"},  // small roman one, U+2170
    {0xFC4B, "00003FFC210429142D34256421043FFC01003FFC0100FFFF000024446666C223"},  // U+9ED1
};

TEST(FontService, GlyphsMatchTheSourceFonts)
{
    for (const GlyphCase& c : GLYPH_CASES) {
        Read read = read_glyph(c.code);
        int32_t bytes = c.code < 0x00FF ? 16 : 32;
        EXPECT_EQ(hex_of(read.bytes, bytes), c.rows) << std::hex << "code " << c.code;
    }
}

// Codes that are no character, or that the ROM leaves out, read as blank.
const uint16_t BLANK_CODES[] = {
    0x0000, 0x0001, 0x001F, 0x007F, 0x0080, 0x00A0, 0x00E0, 0x00FE,  // single-byte reader
    0x00FF, 0x8100, 0x81FF, 0x817F, 0x813F, 0x81FD,                  // no double-byte code
    0x8040, 0xA040, 0xFD40, 0xFF40, 0x81AD, 0x8540, 0xEB40,          // lead or cell with no character
    0xF040, 0xF59F, 0xF9FC,                                          // user-defined area
};

TEST(FontService, CodesWithoutCharacterReadBlank)
{
    for (uint16_t code : BLANK_CODES) {
        Read read = read_glyph(code);
        int32_t bytes = code < 0x00FF ? 16 : 32;
        EXPECT_EQ(hex_of(read.bytes, bytes), std::string(2 * bytes, '0')) << std::hex << "code " << code;
    }
}

TEST(FontService, EachReaderGivesBlankForTheOtherKindsCodes)
{
    uint8_t glyph[32];
    std::memset(glyph, 0xAA, sizeof glyph);
    machine_font_reader(1, 8, 16)(0x82A0, glyph);
    EXPECT_EQ(hex_of(glyph, 16), std::string(32, '0'));
    std::memset(glyph, 0xAA, sizeof glyph);
    machine_font_reader(0, 16, 16)(0x0041, glyph);
    EXPECT_EQ(hex_of(glyph, 32), std::string(64, '0'));
}

}  // namespace
