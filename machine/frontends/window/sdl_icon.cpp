// The window's icon: the game's own picture, the one its menu entry shows,
// made into C arrays at build time by icongen from packaging/icons/.
#include "sdl.h"
#include "pokuro_icon.h"
#include "zunbo_icon.h"

#include <cerrno>
#include <cstring>

struct WindowIcon {
    const char* program;
    const uint8_t* pixels;  // RGBA, row after row
    int32_t size;
};

static const WindowIcon WINDOW_ICONS[] = {
    {"pokuro", POKURO_ICON_PIXELS, POKURO_ICON_SIZE},
    {"zunbo", ZUNBO_ICON_PIXELS, ZUNBO_ICON_SIZE},
};

// A program with no icon of its own (a test program) keeps the default.
void set_window_icon(SDL_Window* window)
{
    for (const WindowIcon& icon : WINDOW_ICONS) {
        if (std::strcmp(icon.program, program_invocation_short_name) != 0)
            continue;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(icon.pixels), icon.size, icon.size, 32, icon.size * 4,
            SDL_PIXELFORMAT_RGBA32);
        if (!surface)
            return;
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}
