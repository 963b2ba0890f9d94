// What zunbo shows of itself outside its screen: its keys and pad, its prompts in
// its own words, and its icon (drawn at build time from icon.txt).
#include "game_face.h"

#include "game.h"
#include "game_icon.h"

static const FaceKey KEYS[] = {
    {"left j", "Left, J", "move left"},
    {"right l", "Right, L", "move right"},
    {"up k z", "Up, K, Z", "turn left"},
    {"x", "X", "turn right"},
    {"down m", "Down, M", "down one row"},
    {"space", "Space", "drop"},
    {"esc", "Esc", "the menu, whose keys are:"},
    {nullptr, nullptr, nullptr},
};

// B and Y turn the piece as K and X do.
static const FaceButton PAD[] = {
    {"up", "up"}, {"down", "down"}, {"left", "left"}, {"right", "right"},
    {"a", "space"}, {"b", "k"}, {"y", "x"}, {"start", "esc"}, {nullptr, nullptr},
};

static const FacePrompt MENU[] = {
    {TEXT_QUIT, "quit"},
    {TEXT_RESTART, "start again"},
    {TEXT_CONTINUE, "carry on"},
    {nullptr, nullptr},
};

static const FacePrompt GAME_OVER[] = {
    {TEXT_NEW_GAME, "start again"},
    {TEXT_QUIT, "quit"},
    {nullptr, nullptr},
};

const GameFace GAME_FACE = {"zunbo", KEYS, PAD, MENU, GAME_OVER, 2, GAME_ICON_PIXELS, GAME_ICON_SIZE};
