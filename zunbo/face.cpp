// What zunbo shows of itself outside its screen: its keys, its prompts in
// its own words, and its icon (drawn at build time from icon.txt).
#include "game_face.h"

#include "game.h"
#include "game_icon.h"
#include "score_file.h"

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

// The record is the one file zunbo keeps, whatever its arguments.
static const char* const* files(int, char**)
{
    static const char* const names[] = {SCORE_FILE_NAME, nullptr};
    return names;
}

const GameFace GAME_FACE = {"zunbo", KEYS, MENU, GAME_OVER, 2, GAME_ICON_PIXELS, GAME_ICON_SIZE, files};
