// A player's program with a window, and headless runs still on offer.
#include "frontend.h"

extern const Frontend FRONTEND_WINDOW;

const Frontend* const LINKED_FRONTENDS[] = {&FRONTEND_NONE, &FRONTEND_WINDOW, nullptr};
