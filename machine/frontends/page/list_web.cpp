// The page's program: the page frontend, and headless runs still on offer.
#include "frontend.h"

extern const Frontend FRONTEND_WEB;

const Frontend* const LINKED_FRONTENDS[] = {&FRONTEND_NONE, &FRONTEND_WEB, nullptr};
