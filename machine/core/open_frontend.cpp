#include "open_frontend.h"

#include "printable.h"
#include "settings.h"

#include <cstdlib>
#include <cstring>
#include <string>

static const Frontend* chosen = nullptr;  // by the settings, at start
static const Frontend* opened = nullptr;  // once open
static bool display_named = false;
static bool keys_scripted = false;

static const Frontend* find_frontend(const char* name)
{
    for (int i = 0; LINKED_FRONTENDS[i]; ++i)
        if (std::strcmp(LINKED_FRONTENDS[i]->name, name) == 0)
            return LINKED_FRONTENDS[i];
    return nullptr;
}

static void refuse_unknown(const char* display)
{
    std::string known;
    for (int i = 0; LINKED_FRONTENDS[i]; ++i)
        known += std::string(known.empty() ? "" : ", ") + LINKED_FRONTENDS[i]->name;
    settings_refuse((std::string("MG_DISPLAY=") + printable(display, SHOWN_TEXT_MAX) +
                     ": no such display (this build has: " +
                     known + ")").c_str());
}

// MG_DISPLAY names the frontend; without it a key script runs headless and
// a player gets the first window frontend linked in.
void frontend_choose(const char* display, bool scripted)
{
    display_named = display != nullptr;
    keys_scripted = scripted;
    if (display) {
        chosen = find_frontend(display);
        if (!chosen)
            refuse_unknown(display);
    } else if (!scripted && LINKED_FRONTENDS[0] && LINKED_FRONTENDS[1]) {
        chosen = LINKED_FRONTENDS[1];
    } else {
        chosen = &FRONTEND_NONE;
    }
}

const Frontend* frontend_chosen()
{
    return chosen;
}

// A player's program built without a window, run with nothing to show and no
// key script, would end at once: it says how to run it instead.
static void refuse_nothing_to_show()
{
    if (LINKED_FOR_PLAYER && chosen == &FRONTEND_NONE && !display_named && !keys_scripted)
        settings_refuse("this build has no window (SDL2 was not found when it was built); "
                        "rebuild with SDL2 to play, or give keys with MG_KEYS=FILE");
}

int16_t frontend_open_once()
{
    if (opened)
        return 0;
    refuse_nothing_to_show();
    if (chosen->open && !chosen->open())
        std::exit(2);
    opened = chosen;
    return 1;
}

const Frontend* machine_frontend()
{
    return opened;
}

void frontend_use(const Frontend* given)
{
    opened = given;
}

bool machine_headless()
{
    return opened == &FRONTEND_NONE;
}
