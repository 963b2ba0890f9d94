// For the page's tests, linked only into their builds of the games: the page
// may look at screen memory itself, as Module.webScreen().
#include "machine.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, page_attach, (const uint8_t* screen, int32_t size), {
    Module.webScreen = function () { return HEAPU8.slice(screen, screen + size); };
});
// clang-format on

static const bool attached = (page_attach(machine_screen(), MACHINE_SCREEN_BYTES), true);
