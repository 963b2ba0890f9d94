// The window's help sheet: the game's keys and prompts from its face, then
// the window's own keys, the same for every program, and the face's pad.
#include "window.h"

static const char* const WINDOW_LINES[] = {
    "F1            this sheet            F11, Alt+Enter   full screen or not",
    "F12           a screenshot (PNG, in the game's folder)",
    HELP_PAD_LINE,
    "Clicking outside the window pauses; clicking on it goes on.",
    "",
    "                       Any key goes back to the game.",
    nullptr,
};

void window_sheet_show()
{
    overlay_help_sheet(GAME_FACE, WINDOW_LINES);
}
