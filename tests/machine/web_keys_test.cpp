// The page's key names to PC/AT key values, as the key scripts give them.
#include <gtest/gtest.h>

#include "web_keys.h"

TEST(WebKeys, NamesAndCharactersGiveTheKeyScriptsValues)
{
    const struct {
        const char* name;
        uint16_t key;
    } CASES[] = {
        {"up", 0x48E0},    {"down", 0x50E0}, {"left", 0x4BE0}, {"right", 0x4DE0},
        {"space", 0x3920}, {"esc", 0x011B},  {"enter", 0x1C0D}, {"q", 0x1071},
        {"Q", 0x1051},     {"s", 0x1F73},    {"/", 0x352F},     {"1", 0x0231},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(web_key_value(c.name), c.key) << c.name;
}

TEST(WebKeys, AnythingElseGivesNoKey)
{
    const char* NONE[] = {"", " ", "Shift", "F1", "wait", "wait 3", "dump x", "0x1C0D",
                          "\xC3\xA9", "\x7F", "upx"};
    for (const char* name : NONE)
        EXPECT_EQ(web_key_value(name), 0) << name;
    EXPECT_EQ(web_key_value(nullptr), 0);
}
