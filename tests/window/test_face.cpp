// The face of the window tests' own programs: one key (for the player's own
// keys to be given), no prompts, no icon; a pad whose every button but X
// sends a key.
#include "game_face.h"

static const FaceKey KEYS[] = {{"left", "Left", "the one key"}, {nullptr, nullptr, nullptr}};
static const FaceButton PAD[] = {
    {"up", "up"}, {"down", "down"}, {"left", "left"}, {"right", "right"}, {"a", "space"},
    {"b", "k"},   {"y", "x"},       {"start", "esc"}, {nullptr, nullptr},
};
static const FacePrompt NONE[] = {{nullptr, nullptr}};

const GameFace GAME_FACE = {"key_echo", KEYS, PAD, NONE, NONE, 0, nullptr, nullptr, 0, nullptr};
