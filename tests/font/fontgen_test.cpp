// fontgen places each glyph in its cell by the glyph's box and the font's
// ascent, and clips what falls outside the cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// An 8 x 16 font, ascent 14: glyphs smaller than the cell, shifted, and
// reaching out of it on each side; 01h lies outside the ROM's single bytes.
const char SINGLE_BDF[] =
    "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -2\nSTARTPROPERTIES 2\nFONT_DESCENT 2\nFONT_ASCENT 14\n"
    "ENDPROPERTIES\nCHARS 5\n"
    "STARTCHAR a\nENCODING 65\nBBX 3 2 2 5\nBITMAP\nE0\nA0\nENDCHAR\n"
    "STARTCHAR b\nENCODING 66\nBBX 8 4 6 -3\nBITMAP\nFF\n81\n81\nFF\nENDCHAR\n"
    "STARTCHAR c\nENCODING 67\nBBX 8 2 -4 12\nBITMAP\nFF\n81\nENDCHAR\n"
    "STARTCHAR d\nENCODING 68\nBBX 9 1 0 0\nBITMAP\nFF80\nENDCHAR\n"
    "STARTCHAR x\nENCODING 1\nBBX 8 16 0 -2\nBITMAP\n"
    "FF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nENDCHAR\nENDFONT\n";

// A JIS font with hiragana a (2422h) as a full 16 x 16 cell.
const char JIS_BDF[] =
    "STARTFONT 2.1\nFONTBOUNDINGBOX 16 16 0 -2\nSTARTPROPERTIES 1\nFONT_ASCENT 14\nENDPROPERTIES\n"
    "CHARS 1\nSTARTCHAR 2422\nENCODING 9250\nBBX 16 16 0 -2\nBITMAP\n"
    "8001\n4002\n2004\n1008\n0810\n0420\n0240\n0180\n0180\n0240\n0420\n0810\n1008\n2004\n4002\n8001\n"
    "ENDCHAR\nENDFONT\n";

// A Unicode font with circled one (U+2460) as a 12 x 12 box and no
// FONT_ASCENT: the bounding box gives the ascent (16 - 2 = 14).
const char UNICODE_BDF[] =
    "STARTFONT 2.1\nFONTBOUNDINGBOX 16 16 0 -2\nCHARS 1\n"
    "STARTCHAR 2460\nENCODING 9312\nBBX 12 12 2 0\nBITMAP\n"
    "FFF0\n8010\n8010\n8010\n8010\n8010\n8010\n8010\n8010\n8010\n8010\nFFF0\nENDCHAR\nENDFONT\n";

void write_text(const std::string& path, const char* text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bytes of the glyph initializer commented with the code, as hex.
std::string generated_glyph(const std::string& source, const char* code)
{
    size_t at = source.find(std::string("},  // ") + code + "\n");
    if (at == std::string::npos)
        return "none";
    size_t open = source.rfind('{', at);
    std::string hex;
    std::istringstream bytes(source.substr(open + 1, at - open - 1));
    std::string byte;
    while (std::getline(bytes, byte, ','))
        hex += byte.substr(2);
    return hex;
}

struct Fontgen : ::testing::Test {
    std::string dir;
    std::string source;

    void SetUp() override
    {
        char folder[] = "/tmp/fontgen_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        write_text(dir + "/single.bdf", SINGLE_BDF);
        write_text(dir + "/jis.bdf", JIS_BDF);
        write_text(dir + "/unicode.bdf", UNICODE_BDF);
        std::string command = std::string(FONTGEN_PATH) + " " + dir + "/single.bdf " + dir +
                              "/jis.bdf " + dir + "/unicode.bdf " + dir + "/rom.cpp " + dir + "/rom.h";
        ASSERT_EQ(std::system(command.c_str()), 0);
        source = read_text(dir + "/rom.cpp");
    }

    void TearDown() override
    {
        for (const char* name : {"single.bdf", "jis.bdf", "unicode.bdf", "rom.cpp", "rom.h"})
            std::remove((dir + "/" + name).c_str());
        rmdir(dir.c_str());
    }
};

TEST_F(Fontgen, PlacesGlyphsByBoxAndAscent)
{
    // 'A': top row at 14 - (5 + 2) = 7, two columns in.
    EXPECT_EQ(generated_glyph(source, "0041"), "00000000000000382800000000000000");
    // 'B': rows 13 to 16 (the last one clipped), columns 6 to 13 (clipped at 8).
    EXPECT_EQ(generated_glyph(source, "0042"), "00000000000000000000000000030202");
    // 'C': rows 0 and 1 reaching above the cell, left of it by four columns.
    EXPECT_EQ(generated_glyph(source, "0043"), "F0100000000000000000000000000000");
    // 'D': nine columns wide, the ninth clipped; on the baseline.
    EXPECT_EQ(generated_glyph(source, "0044"), "00000000000000000000000000FF0000");
}

TEST_F(Fontgen, TakesDoubleBytesFromJisThenUnicode)
{
    EXPECT_EQ(generated_glyph(source, "82A0"),
              "8001400220041008081004200240018001800240042008101008200440028001");
    // 12 x 12 at column 2, rows 2 to 13.
    EXPECT_EQ(generated_glyph(source, "8740"),
              "000000003FFC20042004200420042004200420042004200420043FFC00000000");
}

TEST_F(Fontgen, LeavesCodesOutsideTheRomsSingleBytesBlank)
{
    EXPECT_EQ(generated_glyph(source, "0001"), std::string(32, '0'));
    EXPECT_NE(source.find("FONT_ROM_SOURCED_CODES = 6;"), std::string::npos);
}

// The wasm builds' ROM files hold the same tables: the ASCII glyphs, the
// lead rows, the map of the codes whose glyph is in the first, the blank
// glyph and the first codes' glyphs in the first; the other single-byte
// glyphs, the map of all the codes with a glyph and the other glyphs in the
// second (a glyph's number is the count of its file's codes before it, after
// the first file's).
TEST_F(Fontgen, WritesTheSameTablesIntoTheRomFiles)
{
    std::string command = std::string(FONTGEN_PATH) + " " + dir + "/single.bdf " + dir + "/jis.bdf " +
                          dir + "/unicode.bdf " + dir + "/rom.cpp " + dir + "/rom.h " + dir +
                          "/first.rom " + dir + "/rest.rom 8740";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string first = read_text(dir + "/first.rom"), rest = read_text(dir + "/rest.rom");
    std::remove((dir + "/first.rom").c_str());
    std::remove((dir + "/rest.rom").c_str());
    // A row for each lead byte that begins a code page 932 character: not 80h,
    // 85h, 86h, EBh, ECh, EFh or FDh to FFh, lead bytes though they are.
    const size_t trails = 0xFC - 0x40 + 1, leads = 55, row_bytes = (trails + 7) / 8,
                 map_bytes = leads * row_bytes, lead_at = 128 * 16, first_map_at = lead_at + 256,
                 first_glyphs_at = first_map_at + map_bytes, rest_map_at = 128 * 16,
                 rest_glyphs_at = rest_map_at + map_bytes;
    ASSERT_EQ(first.size(), first_glyphs_at + 2 * 32);  // the blank glyph and 8740
    ASSERT_EQ(rest.size(), rest_glyphs_at + 32);        // 82A0
    auto hex = [](const std::string& bytes) {
        std::string text;
        char pair[3];
        for (unsigned char byte : bytes) {
            std::snprintf(pair, sizeof pair, "%02X", byte);
            text += pair;
        }
        return text;
    };
    EXPECT_EQ(hex(first.substr(0x41 * 16, 16)), generated_glyph(source, "0041").substr(0, 32));
    EXPECT_EQ(int8_t(first[lead_at + 0x81]), 0);
    for (int32_t lead : {0x80, 0x85, 0x86, 0xEB, 0xEC, 0xEF, 0xFD, 0xFE, 0xFF})
        EXPECT_EQ(int8_t(first[lead_at + lead]), -1) << lead;
    EXPECT_EQ(int8_t(first[lead_at + 0xFC]), 54);
    EXPECT_EQ(hex(first.substr(first_glyphs_at, 32)), std::string(64, '0'));
    const struct {
        const char* code;
        bool in_first;
        std::string glyph;
    } cases[] = {{"8740", true, first.substr(first_glyphs_at + 32, 32)},
                 {"82A0", false, rest.substr(rest_glyphs_at, 32)}};
    for (const auto& c : cases) {
        const int32_t value = std::stoi(c.code, nullptr, 16);
        const size_t row = size_t(int8_t(first[lead_at + (value >> 8)])),
                     trail = size_t((value & 0xFF) - 0x40), byte = row * row_bytes + trail / 8;
        EXPECT_TRUE(uint8_t(rest[rest_map_at + byte]) >> (trail % 8) & 1) << c.code;
        EXPECT_EQ(bool(uint8_t(first[first_map_at + byte]) >> (trail % 8) & 1), c.in_first) << c.code;
        EXPECT_EQ(hex(c.glyph), generated_glyph(source, c.code)) << c.code;
    }
    auto set_bits = [](const std::string& map) {
        size_t bits = 0;
        for (unsigned char byte : map)
            bits += size_t(__builtin_popcount(byte));
        return bits;
    };
    EXPECT_EQ(set_bits(rest.substr(rest_map_at, map_bytes)), 2u);
    EXPECT_EQ(set_bits(first.substr(first_map_at, map_bytes)), 1u);
}

// A first code must be a double-byte code with a glyph: 82A2 has none in
// these fonts, 0041 is single-byte, 81 and 8740x are no codes.
TEST_F(Fontgen, RefusesAFirstCodeWithoutADoubleByteGlyph)
{
    for (const char* code : {"82A2", "0041", "81", "8740x", ""}) {
        std::string command = std::string(FONTGEN_PATH) + " " + dir + "/single.bdf " + dir +
                              "/jis.bdf " + dir + "/unicode.bdf " + dir + "/rom.cpp " + dir + "/rom.h " +
                              dir + "/first.rom " + dir + "/rest.rom '" + code + "' 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << code;
        EXPECT_NE(access((dir + "/first.rom").c_str(), F_OK), 0) << code;
    }
}

TEST(FontgenErrors, FailsOnAMissingFontAndWritesNothing)
{
    char folder[] = "/tmp/fontgen_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string dir = folder;
    std::string command = std::string(FONTGEN_PATH) + " " + dir + "/none.bdf " + dir + "/none.bdf " +
                          dir + "/none.bdf " + dir + "/rom.cpp " + dir + "/rom.h 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(access((dir + "/rom.cpp").c_str(), F_OK), 0);
    rmdir(dir.c_str());
}

}  // namespace
