#include <gtest/gtest.h>

#include <ostream>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "screen_probe.h"
#include "machine_testing.h"
#include "run_program.h"
#include "tileset.h"

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes read_bytes(const std::string& path)
{
    Bytes bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
}

void write_bytes(const std::string& path, const Bytes& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    }
    ASSERT_EQ(std::fclose(file), 0);
}

void put_le16(Bytes& bytes, int16_t v)
{
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Tag, header and image bytes 0, 1, 2, ... of the given length.
Bytes tile_file(int16_t width, int16_t height, int16_t count, size_t image_bytes)
{
    Bytes bytes(tile_file_magic, tile_file_magic + 4);
    put_le16(bytes, width);
    put_le16(bytes, height);
    put_le16(bytes, count);
    for (size_t i = 0; i < image_bytes; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7 + 3));
    return bytes;
}

class TileSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_test_reset();
        char pattern[] = "/tmp/lcdtiles.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/pokuro.bf4";
    }

    void TearDown() override
    {
        tileset_free(set);
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    TileSet set = {};
    std::string dir;
    std::string path;
};

class LoadGoodFile : public TileSetTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(LoadGoodFile, GivesHeaderAndBlock)
{
    Bytes file = tile_file(16, 16, 5, 320 + GetParam());
    write_bytes(path, file);
    ASSERT_EQ(tileset_load(set, path.c_str()), 1);
    EXPECT_EQ(set.width, 16);
    EXPECT_EQ(set.height, 16);
    EXPECT_EQ(set.count, 5);
    ASSERT_NE(set.data, nullptr);
    EXPECT_EQ(Bytes(set.data, set.data + 320), Bytes(file.begin() + 10, file.begin() + 330));
}

INSTANTIATE_TEST_SUITE_P(TrailingBytes, LoadGoodFile, ::testing::Values(0u, 1u, 500u));

TEST_F(TileSetTest, LoadReadsLittleEndianHeaderUpToTheLargestBlock)
{
    write_bytes(path, tile_file(1020, 257, 1, 65535));
    ASSERT_EQ(tileset_load(set, path.c_str()), 1);
    EXPECT_EQ(set.width, 1020);
    EXPECT_EQ(set.height, 257);
    EXPECT_EQ(set.count, 1);
    EXPECT_EQ(set.data[65534], static_cast<uint8_t>(65534 * 7 + 3));
}

struct RefusedCase {
    const char* what;
    Bytes file;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.what;
}

Bytes with_byte(Bytes bytes, size_t at, uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

Bytes cut(Bytes bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

class LoadRefused : public TileSetTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(LoadRefused, HoldsNoBlock)
{
    write_bytes(path, GetParam().file);
    EXPECT_EQ(tileset_load(set, path.c_str()), 0) << GetParam().what;
    EXPECT_EQ(set.data, nullptr);
    EXPECT_EQ(set.count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, LoadRefused,
    ::testing::Values(RefusedCase{"three bytes", cut(tile_file(16, 16, 5, 320), 3)},
                      RefusedCase{"fourth tag byte 00h", with_byte(tile_file(16, 16, 5, 320), 3, 0)},
                      RefusedCase{"first tag byte", with_byte(tile_file(16, 16, 5, 320), 0, 'b')},
                      RefusedCase{"short header", cut(tile_file(16, 16, 5, 320), 9)},
                      RefusedCase{"short block", tile_file(16, 16, 5, 319)},
                      RefusedCase{"empty file", Bytes()},
                      RefusedCase{"width 0", tile_file(0, 16, 5, 320)},
                      RefusedCase{"width 6", tile_file(6, 16, 5, 320)},
                      RefusedCase{"width -4", tile_file(-4, -16, 5, 320)},
                      RefusedCase{"height 0", tile_file(16, 0, 5, 320)},
                      RefusedCase{"height -16", tile_file(-16, -16, 5, 320)},
                      RefusedCase{"count 0", tile_file(16, 16, 0, 320)},
                      RefusedCase{"count -1", tile_file(16, -16, -1, 320)},
                      RefusedCase{"block of 65536", tile_file(1024, 256, 1, 65536)},
                      RefusedCase{"block past 32 bits", tile_file(32764, 32767, 32767, 16)}));

TEST_F(TileSetTest, LoadOfMissingFileFails)
{
    EXPECT_EQ(tileset_load(set, (dir + "/none.bf4").c_str()), 0);
    EXPECT_EQ(set.data, nullptr);
}

TEST_F(TileSetTest, SaveWritesTagHeaderAndBlockAndLoadsBack)
{
    ASSERT_EQ(tileset_init(set, 8, 4, 3), 1);
    for (int i = 0; i < 24; ++i)
        set.data[i] = static_cast<uint8_t>(0xF0 ^ i);
    ASSERT_EQ(tileset_save(set, path.c_str()), 1);

    Bytes expected = {0x42, 0x46, 0x34, 0x1A, 8, 0, 4, 0, 3, 0};
    expected.insert(expected.end(), set.data, set.data + 24);
    EXPECT_EQ(read_bytes(path), expected);

    TileSet loaded = {};
    ASSERT_EQ(tileset_load(loaded, path.c_str()), 1);
    EXPECT_EQ(loaded.width, 8);
    EXPECT_EQ(loaded.height, 4);
    EXPECT_EQ(loaded.count, 3);
    EXPECT_EQ(Bytes(loaded.data, loaded.data + 24), Bytes(set.data, set.data + 24));
    tileset_free(loaded);
}

TEST_F(TileSetTest, SaveReplacesALongerFileAndLeavesNothingBeside)
{
    write_bytes(path, Bytes(1000, 0xEE));
    ASSERT_EQ(tileset_init(set, 4, 1, 1), 1);
    set.data[0] = 0xE4;
    ASSERT_EQ(tileset_save(set, path.c_str()), 1);
    EXPECT_EQ(read_bytes(path), (Bytes{0x42, 0x46, 0x34, 0x1A, 4, 0, 1, 0, 1, 0, 0xE4}));
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"pokuro.bf4"});
}

TEST_F(TileSetTest, SaveIntoMissingFolderFails)
{
    ASSERT_EQ(tileset_init(set, 4, 1, 1), 1);
    set.data[0] = 0;
    EXPECT_EQ(tileset_save(set, (dir + "/missing/pokuro.bf4").c_str()), 0);
    EXPECT_TRUE(folder_entries(dir).empty());
}

TEST_F(TileSetTest, SaveOverAFolderFailsAndRemovesItsWork)
{
    ASSERT_EQ(std::system(("mkdir '" + path + "'").c_str()), 0);
    ASSERT_EQ(tileset_init(set, 4, 1, 1), 1);
    set.data[0] = 0;
    EXPECT_EQ(tileset_save(set, path.c_str()), 0);
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"pokuro.bf4"});
}

TEST_F(TileSetTest, SaveOfASetWithoutBlockFails)
{
    set.width = 16;
    set.height = 16;
    set.count = 5;
    EXPECT_EQ(tileset_save(set, path.c_str()), 0);
    EXPECT_TRUE(folder_entries(dir).empty());
}

// Saves under a file size limit below the file's size; exit status 0 when
// the save failed, the old file is unchanged and nothing lies beside it.
void save_past_size_limit(const TileSet& set, const std::string& path, const Bytes& old,
                          const std::string& dir)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    int16_t result = tileset_save(set, path.c_str());
    bool kept = read_bytes(path) == old;
    bool alone = folder_entries(dir).size() == 1;
    std::_Exit(result == 0 && kept && alone ? 0 : 1);
}

TEST_F(TileSetTest, SaveThatCannotWriteEveryByteKeepsTheOldFile)
{
    Bytes old = tile_file(16, 16, 5, 320);
    write_bytes(path, old);
    ASSERT_EQ(tileset_init(set, 16, 16, 5), 1);
    std::memset(set.data, 0x11, 320);
    EXPECT_EXIT(save_past_size_limit(set, path, old, dir), ::testing::ExitedWithCode(0), "");
}

TEST_F(TileSetTest, InitGivesAWritableBlockOfTheSetsSize)
{
    ASSERT_EQ(tileset_init(set, 16, 16, 5), 1);
    EXPECT_EQ(set.width, 16);
    EXPECT_EQ(set.height, 16);
    EXPECT_EQ(set.count, 5);
    ASSERT_NE(set.data, nullptr);
    std::memset(set.data, 0xA5, 320);
    tileset_free(set);

    ASSERT_EQ(tileset_init(set, 1020, 257, 1), 1);
    std::memset(set.data, 0x5A, 65535);
}

struct InitRefusedCase {
    int16_t width, height, count;
};

void PrintTo(const InitRefusedCase& c, std::ostream* os)
{
    *os << c.width << " x " << c.height << " x " << c.count;
}

class InitRefused : public TileSetTest, public ::testing::WithParamInterface<InitRefusedCase> {};

TEST_P(InitRefused, LeavesTheSetEmpty)
{
    const InitRefusedCase& c = GetParam();
    EXPECT_EQ(tileset_init(set, c.width, c.height, c.count), 0);
    EXPECT_EQ(set.count, 0);
    EXPECT_EQ(set.data, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InitRefused,
                         ::testing::Values(InitRefusedCase{1024, 256, 1},
                                           InitRefusedCase{32764, 32767, 32767},
                                           InitRefusedCase{-4, 16, 5}, InitRefusedCase{16, 16, -1}));

TEST_F(TileSetTest, FreeEmptiesTheSetAndKeepsItsSize)
{
    ASSERT_EQ(tileset_init(set, 16, 8, 2), 1);
    EXPECT_EQ(tileset_free(set), 1);
    EXPECT_EQ(set.count, 0);
    EXPECT_EQ(set.data, nullptr);
    EXPECT_EQ(set.width, 16);
    EXPECT_EQ(set.height, 8);
    EXPECT_EQ(tileset_free(set), 1);
}

TEST_F(TileSetTest, CapturedTileIsDrawnBackExactly)
{
    scramble_screen();
    ASSERT_EQ(tileset_init(set, 16, 16, 5), 1);
    for (int16_t i = 0; i < 5; ++i)
        tileset_capture(set, 16 * i, 0, i);
    std::vector<uint8_t> before = screen_copy();
    tileset_draw(set, 100, 50, 2);

    std::vector<uint8_t> expected = before;
    for (int32_t r = 0; r < 16; ++r)
        for (int32_t k = 0; k < 4; ++k)
            expected[(50 + r) * 256 + 25 + k] = before[r * 256 + 8 + k];
    EXPECT_EQ(screen_copy(), expected);
    for (int16_t y = 0; y < 16; ++y)
        for (int16_t x = 0; x < 16; ++x)
            ASSERT_EQ(shade_at(100 + x, 50 + y), shade_at(32 + x, y));
}

TEST_F(TileSetTest, XOffTheByteBoundaryActsAsTheOneBelow)
{
    scramble_screen();
    ASSERT_EQ(tileset_init(set, 16, 16, 1), 1);
    tileset_capture(set, 200, 100, 0);
    tileset_draw(set, 16, 30, 0);
    std::vector<uint8_t> at_16 = screen_copy();
    scramble_screen();
    tileset_draw(set, 18, 30, 0);
    EXPECT_EQ(screen_copy(), at_16);
}

TEST_F(TileSetTest, TileRowsWrapInsideScreenMemory)
{
    ASSERT_EQ(tileset_init(set, 8, 3, 1), 1);
    for (int i = 0; i < 6; ++i)
        set.data[i] = static_cast<uint8_t>(0x10 + i);
    tileset_draw(set, 1020, 254, 0);
    const uint8_t* s = machine_screen();
    EXPECT_EQ(s[0xFEFF], 0x10);
    EXPECT_EQ(s[0xFF00], 0x11);
    EXPECT_EQ(s[0xFFFF], 0x12);
    EXPECT_EQ(s[0x0000], 0x13);
    EXPECT_EQ(s[0x00FF], 0x14);
    EXPECT_EQ(s[0x0100], 0x15);
    EXPECT_EQ(changed_bytes(std::vector<uint8_t>(MACHINE_SCREEN_BYTES, 0)).size(), 6u);
}

class IndexOutside : public TileSetTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(IndexOutside, TouchesNothing)
{
    scramble_screen();
    ASSERT_EQ(tileset_init(set, 16, 16, 5), 1);
    std::memset(set.data, 0x3C, 320);
    std::vector<uint8_t> before = screen_copy();
    tileset_draw(set, 0, 0, GetParam());
    tileset_capture(set, 0, 0, GetParam());
    EXPECT_TRUE(changed_bytes(before).empty());
    EXPECT_EQ(Bytes(set.data, set.data + 320), Bytes(320, 0x3C));
}

INSTANTIATE_TEST_SUITE_P(Indexes, IndexOutside, ::testing::Values(-1, 5, 6, 32767, -32768));

TEST_F(TileSetTest, SetWithoutBlockDrawsNothing)
{
    write_bytes(path, tile_file(16, 16, 5, 100));
    ASSERT_EQ(tileset_load(set, path.c_str()), 0);
    scramble_screen();
    std::vector<uint8_t> before = screen_copy();
    tileset_draw(set, 0, 0, 0);
    tileset_capture(set, 0, 0, 0);
    EXPECT_TRUE(changed_bytes(before).empty());
}

}  // namespace
