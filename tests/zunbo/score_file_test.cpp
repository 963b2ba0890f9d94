// The score file: 2 bytes little-endian, read leniently, replaced whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "run_program.h"
#include "score_file.h"

namespace {

class ZunboScoreFile : public ::testing::Test {
protected:
    std::string folder = make_temp_dir();
    std::string path(const char* name) const
    {
        return folder + "/" + name;
    }
};

TEST_F(ZunboScoreFile, Reading)
{
    // The low byte comes first, so 0x34, 0x12 reads as 0x1234 and 0xFF, 0x7F as 0x7FFF, which is
    // 32767. Fewer than two bytes read as 0, and a third byte is ignored.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int16_t record;
    } cases[] = {
        {"empty", {}, 0},
        {"one byte", {0x34}, 0},
        {"two bytes", {0x34, 0x12}, 0x1234},
        {"negative", {0xFF, 0xFF}, -1},
        {"top", {0xFF, 0x7F}, 32767},
        {"longer", {0x10, 0x00, 0x7F}, 16},
    };
    for (const auto& c : cases) {
        write_file_bytes(path("zunbo.scr"), c.bytes);
        EXPECT_EQ(read_score_file(path("zunbo.scr").c_str()), c.record) << c.name;
    }
    EXPECT_EQ(read_score_file(path("missing.scr").c_str()), 0);
}

TEST_F(ZunboScoreFile, WritingReplacesTheFileWhole)
{
    // The old records are 1 and -16, both below the new score, so the score must replace them.
    // 1234 is 0x04D2 and is stored as D2 04.
    const struct {
        const char* name;
        std::vector<uint8_t> old_file;
        std::vector<uint8_t> old_temp;  // left by a run that was killed
        int16_t score;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"new file", {}, {}, 1234, {0xD2, 0x04}},
        {"longer file", {1, 0, 3, 4, 5}, {}, 7, {0x07, 0x00}},
        {"another run's temp file beside it", {0xF0, 0xFF}, {1, 2, 3}, -2, {0xFE, 0xFF}},
    };
    for (const auto& c : cases) {
        // An empty old_file stands for no file at all, not for a file of length 0.
        std::remove(path("zunbo.scr").c_str());
        if (!c.old_file.empty())
            write_file_bytes(path("zunbo.scr"), c.old_file);
        if (!c.old_temp.empty())
            write_file_bytes(path("zunbo.scr.tmp"), c.old_temp);
        EXPECT_EQ(write_score_file(path("zunbo.scr").c_str(), c.score), 1) << c.name;
        EXPECT_EQ(read_file_bytes(path("zunbo.scr")), c.bytes) << c.name;
        // The listing has to match exactly, so a temp file left by the writer itself would fail
        // the case.
        std::vector<std::string> left = {"zunbo.scr"};
        if (!c.old_temp.empty()) {
            left.push_back("zunbo.scr.tmp");
            EXPECT_EQ(read_file_bytes(path("zunbo.scr.tmp")), c.old_temp) << c.name;
        }
        EXPECT_EQ(folder_entries(folder), left) << c.name;
        std::remove(path("zunbo.scr.tmp").c_str());
    }
}

// A better record that another game saved meanwhile stays in the file.
TEST_F(ZunboScoreFile, WritingKeepsABetterRecord)
{
    // The lone byte 106 doesn't hold back a score of 90, because a record needs two bytes. FE FF
    // is -2, which beats -5.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        int16_t score;
        std::vector<uint8_t> saved;
    } cases[] = {
        {"better record in the file", {106, 0}, 90, {106, 0}},
        {"worse record in the file", {80, 0}, 90, {90, 0}},
        {"one byte is no record", {106}, 90, {90, 0}},
        {"a negative record in the file", {0xFE, 0xFF}, -5, {0xFE, 0xFF}},
    };
    for (const auto& c : cases) {
        write_file_bytes(path("zunbo.scr"), c.file);
        // The result is 1 even when the better record stays and the new score isn't stored.
        EXPECT_EQ(write_score_file(path("zunbo.scr").c_str(), c.score), 1) << c.name;
        EXPECT_EQ(read_file_bytes(path("zunbo.scr")), c.saved) << c.name;
    }
}

TEST_F(ZunboScoreFile, FailedWriteLeavesNothingBehind)
{
    ASSERT_EQ(mkdir(path("zunbo.scr").c_str(), 0755), 0);  // cannot be replaced by a file
    EXPECT_EQ(write_score_file(path("zunbo.scr").c_str(), 5), 0);
    // The directory is still there and no temp file lies beside it.
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"zunbo.scr"});
    rmdir(path("zunbo.scr").c_str());
    EXPECT_EQ(write_score_file(path("no such folder/zunbo.scr").c_str(), 5), 0);
}

}  // namespace
