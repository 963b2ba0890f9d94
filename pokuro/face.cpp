// What pokuro shows of itself outside its screen: its keys and pad, its prompts in
// its own words, and its icon (drawn at build time from icon.txt).
#include "game_face.h"

#include "command_line.h"
#include "game.h"
#include "game_icon.h"

static const FaceKey KEYS[] = {
    {"up down left right", "Arrows", "move the cursor"},
    {"space", "Space", "take away the group under the cursor (two or more alike)"},
    {"esc", "Esc", "the menu, whose keys are:"},
    {nullptr, nullptr, nullptr},
};

// Only the d-pad, A and Start: pokuro reads no other key.
static const FaceButton PAD[] = {
    {"up", "up"},   {"down", "down"}, {"left", "left"},   {"right", "right"},
    {"a", "space"}, {"start", "esc"}, {nullptr, nullptr},
};

static const FacePrompt MENU[] = {
    {TEXT_QUIT, "quit"},
    {TEXT_RESTART, "start again"},
    {TEXT_CARRY_ON, "carry on"},
    {nullptr, nullptr},
};

static const FacePrompt GAME_OVER[] = {
    {TEXT_START_AGAIN, "start again"},
    {TEXT_QUIT, "quit"},
    {TEXT_ALL_CLEAR, "the board is clear: 1000 more"},
    {nullptr, nullptr},
};

static const char* const RULES[] = {
    "a group of n taken away scores (n-2) x (n-2); the game ends",
    "when no two alike touch, and a board cleared scores 1000 more",
    nullptr,
};

// The records, and the tile file the command line names as the game will take it.
static const char* const* files(int argc, char** argv)
{
    static char tile_file[TILE_NAME_BYTES];
    static const char* names[] = {score_file, tile_file, nullptr};
    tile_file_named(argc, argv, tile_file);
    return names;
}

const GameFace GAME_FACE = {"pokuro",         KEYS,           PAD,  MENU, GAME_OVER, 2, RULES,
                            GAME_ICON_PIXELS, GAME_ICON_SIZE, files};
