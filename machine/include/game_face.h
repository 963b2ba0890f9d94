// What a game shows of itself outside its own screen: its name, the keys it
// reads, what a game pad's buttons send, its prompts with what they mean,
// its icon, and the files it keeps in its folder (which no setting and no
// key script may write). Each game defines GAME_FACE in its own folder, from
// its own strings; the frontends (the window's help sheet, pad and icon, the
// page's help, pad and touch keys) read it and name no game themselves.
#pragma once
#include <cstdint>

// A key the game reads: its name as a key script writes it ("left", "space",
// "esc", "z"), the name the help sheet shows, and what it does.
struct FaceKey {
    const char* name;
    const char* shown;
    const char* meaning;
};

// A game pad button and the key it sends, by the names a key script
// writes; a button the face leaves out sends nothing. Back is the
// frontends' own (the help sheet).
struct FaceButton {
    const char* button;  // "up" "down" "left" "right" (the d-pad), "a" "b" "x" "y", "start"
    const char* key;     // "space", "esc", "k" ...
};

// A prompt the game draws, in its own Shift-JIS words, and what it means.
struct FacePrompt {
    const char* words;
    const char* meaning;
};

struct GameFace {
    const char* name;             // the program's name
    const FaceKey* keys;          // the keys of play, Esc last; ended by a null name
    const FaceButton* pad;        // what the pad's buttons send; ended by a null button
    const FacePrompt* menu;       // the Esc menu's prompts; ended by null words
    const FacePrompt* game_over;  // the game-over prompts, then messages shown alone
    int16_t game_over_prompts;    // how many of game_over are prompts on one line
    const char* const* rules;     // how a game scores, a few English lines; ended by a null
    const uint8_t* icon_pixels;   // the icon, RGBA row after row (null: none)
    int32_t icon_size;            // its width and height
    // The files a run with these arguments reads or writes in the game's
    // folder, by the names the game opens them by, ended by a null (null: none).
    const char* const* (*files)(int argc, char** argv);
};

extern const GameFace GAME_FACE;
