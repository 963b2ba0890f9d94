// The face of the window tests' own programs: one key (for the player's own
// keys to be given), no prompts, no icon.
#include "game_face.h"

static const FaceKey KEYS[] = {{"left", "Left", "the one key"}, {nullptr, nullptr, nullptr}};
static const FacePrompt NONE[] = {{nullptr, nullptr}};

const GameFace GAME_FACE = {"key_echo", KEYS, NONE, NONE, 0, nullptr, nullptr, 0, nullptr};
