// The probe's face: no keys of its own, no pad, no prompts, no files kept.
#include "game_face.h"

static const FaceKey KEYS[] = {{nullptr, nullptr, nullptr}};
static const FacePrompt NONE[] = {{nullptr, nullptr}};

const GameFace GAME_FACE = {"machine_probe", KEYS, nullptr, NONE, NONE, 0, nullptr, nullptr, 0, nullptr};
