// Reading a file a user names: regular files only, never waiting on a pipe,
// never more than the limit.
#include "file_read.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(FileRead, ReadsARegularFileWholeUpToTheLimit)
{
    std::string dir = make_temp_dir();
    std::vector<uint8_t> bytes(70000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 13);
    write_file_bytes(dir + "/f", bytes);
    std::vector<uint8_t> got;
    std::string why;
    EXPECT_EQ(read_whole_file((dir + "/f").c_str(), 70000, got, why), 1) << why;
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(read_whole_file((dir + "/f").c_str(), 69999, got, why), 0);
    EXPECT_EQ(why, "larger than 69999 bytes");
    EXPECT_TRUE(got.empty());
}

TEST(FileRead, RefusesAtOnceWhatIsNoRegularFile)
{
    std::string dir = make_temp_dir();
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    const struct {
        std::string name;
        const char* why;
    } cases[] = {
        {dir + "/pipe", "not a regular file"},
        {dir, "not a regular file"},
        {dir + "/missing", "No such file or directory"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> got;
        std::string why;
        EXPECT_EQ(read_whole_file(c.name.c_str(), 100, got, why), 0) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        uint8_t start[4];
        size_t count = 0;
        EXPECT_EQ(read_file_start(c.name.c_str(), start, sizeof start, count), 0) << c.name;
    }
}
