// A player's program with a window, and headless runs still on offer.
#include "frontend.h"

extern const Frontend FRONTEND_SDL;

const Frontend* const LINKED_FRONTENDS[] = {&FRONTEND_NONE, &FRONTEND_SDL, nullptr};
