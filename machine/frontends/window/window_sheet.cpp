// The window's help sheet: the game's keys and prompts from its face, then
// the window's own keys, the same for every program, the face's pad and the
// player's own keys.
#include "window.h"

#include <iterator>

static const char* const WINDOW_LINES[] = {
    "F1 this sheet   F2 your own keys   F11 full screen   F12 a screenshot (PNG)",
    HELP_PAD_LINE,
    "Clicking outside the window pauses; clicking on it goes on.",
};

void window_sheet_show()
{
    std::string yours = player_keys_line();
    std::vector<const char*> lines(std::begin(WINDOW_LINES), std::end(WINDOW_LINES));
    if (!yours.empty())
        lines.push_back(yours.c_str());
    lines.push_back(nullptr);
    overlay_help_sheet(GAME_FACE, lines.data());
}
