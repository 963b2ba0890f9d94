// Game pads: opened as they come and read at the machine's pace (SDL is told
// not to read them at every pump, and they wake no wait), with the pad a
// program may give the window (the tests' virtual pad).
#include "window.h"

const uint64_t PAD_GAP_NS = 8000000ull;

static int32_t pads_open = 0;
static uint64_t last_read = 0;
// After the first picture: looking for pads is no part of it.
void window_pads_start()
{
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (window_given_pad())
        window_given_pad()->open();
}

void window_pad_added(int32_t which)
{
    if (SDL_GameControllerOpen(which))
        ++pads_open;
}

void window_pad_removed(int32_t which)
{
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(which);
    if (!pad)
        return;
    SDL_GameControllerClose(pad);
    --pads_open;
}

int32_t window_pads_open()
{
    return pads_open;
}

// The given pad plays its presses; the pads' state is read a few ms apart,
// or at once (the paused window's wait).
void window_pads_read(uint64_t now, bool at_once)
{
    if (window_given_pad())
        window_given_pad()->play(now);
    if (at_once || now - last_read >= PAD_GAP_NS) {
        SDL_GameControllerUpdate();
        last_read = now;
    }
}
