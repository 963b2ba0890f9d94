// The page's key names to PC/AT key values, as the key scripts give them.
#include <gtest/gtest.h>

#include "web_keys.h"

TEST(WebKeys, NamesAndCharactersGiveTheKeyScriptsValues)
{
    const struct {
        const char* name;
        uint16_t key;
    } CASES[] = {
        {"up", 0x48E0},    {"down", 0x50E0}, {"left", 0x4BE0},  {"right", 0x4DE0},
        {"space", 0x3920}, {"esc", 0x011B},  {"enter", 0x1C0D}, {"q", 0x1071},
        {"Q", 0x1051},     {"s", 0x1F73},    {"/", 0x352F},     {"1", 0x0231},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(web_key_value(c.name), c.key) << c.name;
}

TEST(WebKeys, AnythingElseGivesNoKey)
{
    const char* NONE[] = {"",       " ",      "Shift",    "F1",   "wait", "wait 3",
                          "dump x", "0x1C0D", "\xC3\xA9", "\x7F", "upx"};
    for (const char* name : NONE)
        EXPECT_EQ(web_key_value(name), 0) << name;
    EXPECT_EQ(web_key_value(nullptr), 0);
}

TEST(WebKeys, TouchesAreReadInScreenPixels)
{
    Touch touch = {};
    ASSERT_TRUE(web_touch_of("tap 639 239", touch));
    EXPECT_EQ(touch.x, 639);
    EXPECT_EQ(touch.y, 239);
    EXPECT_FALSE(touch.swipe);
    ASSERT_TRUE(web_touch_of("swipe 100 20 -640 240", touch));
    EXPECT_EQ(touch.x, 100);
    EXPECT_EQ(touch.y, 20);
    EXPECT_EQ(touch.dx, -640);
    EXPECT_EQ(touch.dy, 240);
    EXPECT_TRUE(touch.swipe);
}

TEST(WebKeys, TouchesOffTheScreenOrMisspeltAreNone)
{
    const char* NONE[] = {"tap",
                          "tap 1",
                          "tap 640 0",
                          "tap 0 240",
                          "tap -1 0",
                          "tap 1 2 3",
                          "tap  1 2",
                          "tap 1 2 ",
                          "tap x 2",
                          "swipe 1 2 3",
                          "swipe 1 2 641 0",
                          "swipe 1 2 0 -241",
                          "swipe 1 2 99999999999999999999 0",
                          "tapping 1 2",
                          "up"};
    Touch touch = {};
    for (const char* name : NONE)
        EXPECT_FALSE(web_touch_of(name, touch)) << name;
    EXPECT_FALSE(web_touch_of(nullptr, touch));
}
