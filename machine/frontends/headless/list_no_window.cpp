// A player's program built where SDL2 was not found: headless only.
#include "frontend.h"

const Frontend* const LINKED_FRONTENDS[] = {&FRONTEND_NONE, nullptr};
const bool LINKED_FOR_PLAYER = true;
