// A machine with no window, for blind runs and unit tests.
#include "frontend.h"

const Frontend* const LINKED_FRONTENDS[] = {&FRONTEND_NONE, nullptr};
