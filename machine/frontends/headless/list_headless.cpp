// The machine of the unit tests: headless only.
#include "frontend.h"

const Frontend* const LINKED_FRONTENDS[] = {&FRONTEND_NONE, nullptr};
const bool LINKED_FOR_PLAYER = false;
