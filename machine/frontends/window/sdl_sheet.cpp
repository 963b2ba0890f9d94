// The window's help sheet: the game's keys and prompts from its face, then
// the window's own keys, the same for every program.
#include "sdl.h"

static const char* const WINDOW_LINES[] = {
    "F1            this sheet            F11, Alt+Enter   full screen or not",
    "F12           a screenshot (PNG, in the game's folder)",
    "Game pad      d-pad: arrows  A: Space  B: K  Y: X  Start: Esc  Back: F1",
    "Clicking outside the window pauses; clicking on it goes on.",
    nullptr,
};

void overlay_window_sheet()
{
    overlay_help_sheet(GAME_FACE, WINDOW_LINES);
}
