#include "script.h"

#include <gtest/gtest.h>

#include <cstdio>

struct LineCase {
    const char* line;
    int16_t result;      // 1 item, 0 nothing, -1 malformed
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

TEST(ScriptFile, ErrorNamesFileAndLine)
{
    std::string path = testing::TempDir() + "bad_script.txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("# keys\nup\n\nwait 10\nfly\n", file);
    std::fclose(file);
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_EQ(script_load(path.c_str(), items, error), 0);
    EXPECT_EQ(error, path + ":5: unknown item 'fly'");
}

TEST(ScriptFile, LoadsItemsInOrderWithoutFinalLineEnd)
{
    std::string path = testing::TempDir() + "good_script.txt";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fputs("up\r\nwait 3\r\ndump s.bin\r\nq", file);
    std::fclose(file);
    std::vector<ScriptItem> items;
    std::string error;
    ASSERT_EQ(script_load(path.c_str(), items, error), 1) << error;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].key, 0x48E0);
    EXPECT_EQ(items[1].count, 3u);
    EXPECT_EQ(items[2].path, "s.bin");
    EXPECT_EQ(items[3].key, 0x1071);
}

TEST(ScriptFile, UnreadableFileIsAnError)
{
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_EQ(script_load(testing::TempDir().c_str(), items, error), 0) << "a folder is no script";
}

TEST(ScriptFile, MissingFileIsAnError)
{
    std::vector<ScriptItem> items;
    std::string error;
    EXPECT_EQ(script_load("/nonexistent/keys.txt", items, error), 0);
    EXPECT_NE(error.find("/nonexistent/keys.txt"), std::string::npos);
}
