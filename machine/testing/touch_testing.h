// What the touch tests of either game ask: the keys a touch and the prompts
// up stand for, by key-script names, and a pace whose clock moves only as
// the game waits, so that a whole game plays through at once.
#pragma once
#include "game_touch.h"
#include "machine.h"
#include "machine_testing.h"
#include "touch_prompts.h"

#include <cstdint>
#include <string>
#include <vector>

using TouchKeys = std::vector<std::string>;

// The keys the game's face makes of a touch on its own screen.
inline TouchKeys touch_keys_of(const Touch& touch)
{
    const char* keys[TOUCH_MAX_KEYS];
    int16_t count = GAME_TOUCH.keys(touch, keys);
    return TouchKeys(keys, keys + count);
}

// The keys of the prompts up on the machine's screen now.
inline TouchKeys prompt_keys_up()
{
    const TouchPrompt* up[8];
    int32_t count = touch_prompts_up(GAME_TOUCH, machine_screen(), up, 8);
    TouchKeys keys;
    for (int32_t i = 0; i < count; ++i)
        keys.push_back(up[i]->key);
    return keys;
}

inline uint64_t touch_test_ns = 0;

inline uint64_t touch_test_now()
{
    return touch_test_ns;
}

// A wait ends at its deadline at once.
inline void touch_test_wait(uint64_t deadline)
{
    touch_test_ns = deadline > touch_test_ns ? deadline : touch_test_ns + 1;
}

// The game paced by that clock, player called at each of its waits for a key.
inline void touch_test_pace(void (*player)())
{
    machine_test_fake_pace(6000, touch_test_now, player, touch_test_wait);
}
