// What a touch screen needs of a game beside its face: where on its screen
// play is (a narrow screen shows that part larger), the prompts it draws
// with the key that answers each, and how a touch on its screen becomes its
// keys. The game still reads only keys, so a game played by touch records
// and replays as any other. Each game defines GAME_TOUCH in its own folder.
#pragma once
#include <cstdint>

// A part of the screen, in screen pixels.
struct TouchArea {
    int16_t x, y, width, height;
};

// A prompt as the game draws it: its words (Shift-JIS, dark on light) with
// their top left corner at (x, y), and the key, by its key-script name, that
// a touch key offers for it while it is up.
struct TouchPrompt {
    const char* words;
    int16_t x, y;
    const char* key;
};

// A touch on the screen, in screen pixels: a tap at (x, y), or a swipe that
// began there and went (dx, dy).
struct Touch {
    int16_t x, y;
    int16_t dx, dy;
    bool swipe;
};

// A touch's keys are at most this many.
const int16_t TOUCH_MAX_KEYS = 32;

struct GameTouch {
    TouchArea play_area;         // what a narrow screen shows larger
    const TouchPrompt* prompts;  // ended by null words
    // The keys a touch on the game's own screen stands for (not while a
    // prompt is up), by key-script names, into keys; how many.
    int16_t (*keys)(const Touch& touch, const char** keys);
};

extern const GameTouch GAME_TOUCH;
