#include "script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

struct LineCase {
    const char* line;
    int16_t result;  // 1 item, 0 nothing, -1 malformed
    ScriptItemKind kind;
    uint16_t key;
    uint32_t count;
    const char* path;
};

static const LineCase LINE_CASES[] = {
    {"up", 1, SCRIPT_KEY, 0x48E0, 0, ""},
    {"down", 1, SCRIPT_KEY, 0x50E0, 0, ""},
    {"left", 1, SCRIPT_KEY, 0x4BE0, 0, ""},
    {"right", 1, SCRIPT_KEY, 0x4DE0, 0, ""},
    {"space", 1, SCRIPT_KEY, 0x3920, 0, ""},
    {"esc", 1, SCRIPT_KEY, 0x011B, 0, ""},
    {"enter", 1, SCRIPT_KEY, 0x1C0D, 0, ""},
    {"ESC", 1, SCRIPT_KEY, 0x011B, 0, ""},
    {"a", 1, SCRIPT_KEY, 0x1E61, 0, ""},
    {"Q", 1, SCRIPT_KEY, 0x1051, 0, ""},
    {"/", 1, SCRIPT_KEY, 0x352F, 0, ""},
    {"?", 1, SCRIPT_KEY, 0x353F, 0, ""},
    {"1", 1, SCRIPT_KEY, 0x0231, 0, ""},
    {"0x48e0", 1, SCRIPT_KEY, 0x48E0, 0, ""},
    {"0x0000", 1, SCRIPT_KEY, 0x0000, 0, ""},
    {"  x  ", 1, SCRIPT_KEY, 0x2D78, 0, ""},
    {"wait 6000", 1, SCRIPT_WAIT, 0, 6000, ""},
    {"wait 4294967295", 1, SCRIPT_WAIT, 0, 4294967295u, ""},
    {"dump out/screen.bin", 1, SCRIPT_DUMP, 0, 0, "out/screen.bin"},
    {"time 1700000000", 1, SCRIPT_TIME, 0, 1700000000u, ""},
    {"pairs off", 1, SCRIPT_PAIRS, 0, 0, ""},
    {"pairs on", 1, SCRIPT_PAIRS, 0, 1, ""},
    {"off", 1, SCRIPT_OFF, 0, 0, ""},
    {"time soon", -1, SCRIPT_KEY, 0, 0, ""},
    {"pairs", -1, SCRIPT_KEY, 0, 0, ""},
    {"off now", -1, SCRIPT_KEY, 0, 0, ""},
    {"space   # drop it", 1, SCRIPT_KEY, 0x3920, 0, ""},
    {"", 0, SCRIPT_KEY, 0, 0, ""},
    {"   \r", 0, SCRIPT_KEY, 0, 0, ""},
    {"# a comment", 0, SCRIPT_KEY, 0, 0, ""},
    {"jump", -1, SCRIPT_KEY, 0, 0, ""},
    {"wait", -1, SCRIPT_KEY, 0, 0, ""},
    {"wait -1", -1, SCRIPT_KEY, 0, 0, ""},
    {"wait 12x", -1, SCRIPT_KEY, 0, 0, ""},
    {"wait 4294967296", -1, SCRIPT_KEY, 0, 0, ""},
    {"dump", -1, SCRIPT_KEY, 0, 0, ""},
    {"0x10000", -1, SCRIPT_KEY, 0, 0, ""},
    {"0xZZZZ", -1, SCRIPT_KEY, 0, 0, ""},
    {"up up", -1, SCRIPT_KEY, 0, 0, ""},
    {"\x82\xa0", -1, SCRIPT_KEY, 0, 0, ""},
};

TEST(ScriptLine, ParsesEachItemKind)
{
    for (const LineCase& c : LINE_CASES) {
        ScriptItem item{SCRIPT_KEY, 0, 0, ""};
        std::string error;
        int16_t result = script_parse_line(c.line, item, error);
        EXPECT_EQ(result, c.result) << "line '" << c.line << "'";
        if (result < 0) {
            EXPECT_FALSE(error.empty()) << "line '" << c.line << "'";
        }
        if (result != 1)
            continue;
        EXPECT_EQ(item.kind, c.kind) << c.line;
        EXPECT_EQ(item.key, c.key) << c.line;
        EXPECT_EQ(item.count, c.count) << c.line;
        EXPECT_EQ(item.path, c.path) << c.line;
    }
}

struct MalformedCase {
    std::string line;
    std::string error;
};

static const MalformedCase MALFORMED_CASES[] = {
    {std::string("up\0garbage", 10), "control byte in line 'up\\x00garbage'"},
    {std::string("dump c\0.bin", 11), "control byte in line 'dump c\\x00.bin'"},
    {"\x1b[2Jup", "control byte in line '\\x1B[2Jup'"},
    {"up\rdown", "control byte in line 'up\\x0Ddown'"},
    {"up\x7f", "control byte in line 'up\\x7F'"},
    {std::string(4097, 'a'), "line longer than 4096 bytes: '" + std::string(60, 'a') + "...'"},
    {"fly" + std::string(100, 'x'), "unknown item 'fly" + std::string(57, 'x') + "...'"},
    {"\xe3\x81\x82" + std::string(58, 'x') + "\xe3\x81\x82",
     "unknown item '\xe3\x81\x82" + std::string(57, 'x') + "...'"},
};

TEST(ScriptLine, MalformedLinesAreQuotedShortAndEscaped)
{
    for (const MalformedCase& c : MALFORMED_CASES) {
        ScriptItem item{SCRIPT_KEY, 0, 0, ""};
        std::string error;
        EXPECT_EQ(script_parse_line(c.line, item, error), -1) << c.error;
        EXPECT_EQ(error, c.error);
    }
    ScriptItem item{SCRIPT_KEY, 0, 0, ""};
    std::string error;
    EXPECT_EQ(script_parse_line("dump " + std::string(4091, 'd'), item, error), 1)
        << "4096 bytes is a line";
}

static std::string write_script(const char* name, const std::string& text)
{
    std::string path = testing::TempDir() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path;
}

// Opens the script and reads every item, as a run does.
static int16_t read_script(const std::string& path, std::vector<ScriptItem>& items, std::string& error)
{
    ScriptSource source;
    if (!script_open(path.c_str(), source, error))
        return 0;
    ScriptItem item;
    int16_t got = 0;
    while ((got = script_next(source, item, error)) > 0)
        items.push_back(item);
    script_close(source);
    return got == 0;
}

TEST(ScriptFile, ErrorNamesFileAndLine)
{
    std::string path = write_script("bad_script.txt", "# keys\nup\n\nwait 10\nfly\n");
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_EQ(read_script(path, items, error), 0);
    EXPECT_EQ(error, path + ":5: unknown item 'fly'");
}

TEST(ScriptFile, LoadsItemsInOrderWithoutFinalLineEnd)
{
    std::string path = write_script("good_script.txt", "up\r\nwait 3\r\ndump s.bin\r\nq");
    std::vector<ScriptItem> items;
    std::string error;
    ASSERT_EQ(read_script(path, items, error), 1) << error;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].key, 0x48E0);
    EXPECT_EQ(items[1].count, 3u);
    EXPECT_EQ(items[2].path, "s.bin");
    EXPECT_EQ(items[3].key, 0x1071);
}

TEST(ScriptFile, ReadsOnlyWhatWasChecked)
{
    std::string path = write_script("growing_script.txt", "up\n");
    ScriptSource source;
    std::string error;
    ASSERT_EQ(script_open(path.c_str(), source, error), 1) << error;
    FILE* file = std::fopen(path.c_str(), "ab");
    std::fputs("fly\n", file);
    std::fclose(file);
    ScriptItem item;
    EXPECT_EQ(script_next(source, item, error), 1);
    EXPECT_EQ(script_next(source, item, error), 0) << "the line added after the check";
    script_close(source);
}

TEST(ScriptFile, UnreadableFilesAreErrors)
{
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_EQ(read_script(testing::TempDir(), items, error), 0) << "a folder is no script";
    EXPECT_NE(error.find("a folder"), std::string::npos) << error;
    EXPECT_EQ(read_script("/nonexistent/keys.txt", items, error), 0);
    EXPECT_NE(error.find("/nonexistent/keys.txt"), std::string::npos);
}

TEST(ScriptFile, EndlessDeviceIsMalformedAtOnce)
{
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_EQ(read_script("/dev/zero", items, error), 0);
    std::string nul_bytes;
    for (int i = 0; i < 60; ++i)
        nul_bytes += "\\x00";
    EXPECT_EQ(error, "/dev/zero:1: control byte in line '" + nul_bytes + "...'");
}

// A FIFO fed by a thread: the text once, or over and over until the reader goes.
static std::string fifo_fed_by(const char* name, const std::string& text, bool endless,
                               std::thread& writer)
{
    std::signal(SIGPIPE, SIG_IGN);
    std::string path = testing::TempDir() + name;
    unlink(path.c_str());
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    writer = std::thread([path, text, endless] {
        int fd = open(path.c_str(), O_WRONLY);
        do {
            if (write(fd, text.data(), text.size()) < 0)
                break;
        } while (endless);
        close(fd);
    });
    return path;
}

TEST(ScriptFile, PipeIsReadOnceAndKept)
{
    std::thread writer;
    std::string path = fifo_fed_by("keys.fifo", "up\nwait 2\nq\n", false, writer);
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_EQ(read_script(path, items, error), 1) << error;
    writer.join();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].key, 0x1071);
    unlink(path.c_str());
}

TEST(ScriptFile, EndlessPipeIsRefusedAtItsBound)
{
    std::thread writer;
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "up\n";
    std::string path = fifo_fed_by("endless.fifo", lines, true, writer);
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_EQ(read_script(path, items, error), 0);
    writer.join();
    EXPECT_NE(error.find("at most 16 MiB"), std::string::npos) << error;
    EXPECT_TRUE(items.empty());
    unlink(path.c_str());
}
