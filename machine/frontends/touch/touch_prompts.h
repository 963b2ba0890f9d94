// The game's prompts now on its screen, and what a touch stands for: the
// page offers a prompt's key while it is up, and a touch on the screen
// gives the game's keys only while none is.
#pragma once
#include "game_touch.h"

#include <cstdint>

// True when the prompt's words are drawn at their place: each glyph's ink
// dark and the rest of its cell light, as the games draw their prompts.
bool touch_prompt_up(const TouchPrompt& prompt, const uint8_t* screen);

// The prompts up now, into up (room for at most room); how many.
int32_t touch_prompts_up(const GameTouch& touch, const uint8_t* screen, const TouchPrompt** up,
                         int32_t room);

// The keys a touch stands for, into keys (TOUCH_MAX_KEYS): none while a
// prompt is up, else the game's; how many.
int16_t touch_keys(const GameTouch& game, const uint8_t* screen, const Touch& touch, const char** keys);
