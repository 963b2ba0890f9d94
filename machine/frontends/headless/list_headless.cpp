// A machine with no other frontend: the unit tests', the Node builds', and a
// player's where SDL2 was not found.
#include "frontend.h"

const Frontend* const LINKED_FRONTENDS[] = {&FRONTEND_NONE, nullptr};
