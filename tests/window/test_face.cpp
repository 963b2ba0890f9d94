// The face of the window tests' own programs: no keys, no prompts, no icon;
// a pad whose every button but X sends a key.
#include "game_face.h"

static const FaceKey KEYS[] = {{nullptr, nullptr, nullptr}};
static const FaceButton PAD[] = {
    {"up", "up"}, {"down", "down"}, {"left", "left"}, {"right", "right"},
    {"a", "space"}, {"b", "k"}, {"y", "x"}, {"start", "esc"}, {nullptr, nullptr},
};
static const FacePrompt NONE[] = {{nullptr, nullptr}};

const GameFace GAME_FACE = {"key_echo", KEYS, PAD, NONE, NONE, 0, nullptr, nullptr, 0, nullptr};
