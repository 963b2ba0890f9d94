// The window's icon: the game's own picture from its face, the one its menu
// entry shows.
#include "window.h"

// A program whose face has no icon (a test program) keeps the default.
void window_set_icon(SDL_Window* window)
{
    if (!GAME_FACE.icon_pixels)
        return;
    int32_t size = GAME_FACE.icon_size;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(GAME_FACE.icon_pixels), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}
