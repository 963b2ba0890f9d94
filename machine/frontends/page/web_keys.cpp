#include "web_keys.h"
#include "pc_keys.h"
#include "screen_layout.h"

#include <cstdlib>
#include <cstring>

uint16_t web_key_value(const char* name)
{
    if (!name || !name[0])
        return 0;
    if (!name[1])
        return pc_key_of_char(name[0]);
    // A name is a word of small letters.
    for (const char* c = name; *c; ++c)
        if (*c < 'a' || *c > 'z')
            return 0;
    return pc_key_of_name(name);
}

struct Range {
    int32_t lowest, highest;
};

// The whole numbers after the word, each after one space and in its range.
static bool read_numbers(const char* text, int16_t* numbers, int32_t count, const Range* ranges)
{
    for (int32_t i = 0; i < count; ++i) {
        if (*text != ' ' || !(text[1] == '-' || (text[1] >= '0' && text[1] <= '9')))
            return false;
        char* end = nullptr;
        long value = std::strtol(text + 1, &end, 10);
        if (end == text + 1 || value < ranges[i].lowest || value > ranges[i].highest)
            return false;
        numbers[i] = static_cast<int16_t>(value);
        text = end;
    }
    return *text == 0;
}

bool web_touch_of(const char* name, Touch& touch)
{
    if (!name)
        return false;
    // A place on the screen, then a way either side no longer than the screen.
    const Range RANGES[] = {{0, SCREEN_WIDTH - 1},
                            {0, SCREEN_HEIGHT - 1},
                            {-SCREEN_WIDTH, SCREEN_WIDTH},
                            {-SCREEN_HEIGHT, SCREEN_HEIGHT}};
    int16_t numbers[4] = {};
    if (std::strncmp(name, "tap", 3) == 0 && read_numbers(name + 3, numbers, 2, RANGES)) {
        touch = {numbers[0], numbers[1], 0, 0, false};
        return true;
    }
    if (std::strncmp(name, "swipe", 5) == 0 && read_numbers(name + 5, numbers, 4, RANGES)) {
        touch = {numbers[0], numbers[1], numbers[2], numbers[3], true};
        return true;
    }
    return false;
}
