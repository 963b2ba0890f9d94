// A core file that reaches for a host header, which the core's include path
// must not find: this file must not build (machine.CoreCannotIncludeHost).
#include "power.h"     // the core's own header: found
#include "settings.h"  // the host's: not found
