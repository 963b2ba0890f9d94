// A window a player has resized (not fullscreen, not maximised) snaps to the
// whole scale nearest its size once the resize has come to rest, no larger
// than the desktop.
#include "window.h"
#include "window_settings.h"

const uint64_t SNAP_AFTER_NS = 400000000ull;  // a resize at rest this long is let go

static uint64_t snap_at = 0;          // when to snap, 0: none waits
static int snapped_from[2] = {0, 0};  // the size the last snap was asked from

void window_snap_after_resize(uint64_t now)
{
    snap_at = now + SNAP_AFTER_NS;
}

uint64_t window_snap_at()
{
    return snap_at;
}

static void snap_to_scale()
{
    SDL_Window* window = window_sdl();
    snap_at = 0;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width == snapped_from[0] && height == snapped_from[1])
        return;  // the window manager keeps this size (a tiling one): no fight over it
    int32_t across = (2 * width + SCREEN_WIDTH) / (2 * SCREEN_WIDTH);  // rounded
    int32_t down = (2 * height + SCREEN_HEIGHT) / (2 * SCREEN_HEIGHT);
    int32_t nearest = across < down ? across : down;
    int32_t largest = window_fitting_scale(MAX_SCALE);
    nearest = nearest < 1 ? 1 : nearest > largest ? largest : nearest;
    if (width == SCREEN_WIDTH * nearest && height == SCREEN_HEIGHT * nearest) {
        snapped_from[0] = snapped_from[1] = 0;  // snapped: the next resize may snap again
        return;
    }
    snapped_from[0] = width;
    snapped_from[1] = height;
    SDL_SetWindowSize(window, SCREEN_WIDTH * nearest, SCREEN_HEIGHT * nearest);
    window_keep_resizable(window);
}

void window_snap_timer(uint64_t now)
{
    if (snap_at && now >= snap_at)
        snap_to_scale();
}
