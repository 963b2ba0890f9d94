// Whether the shown screen has stood still: looked at now and then, so that a
// machine with nothing to show may sleep in long steps.
#pragma once
#include <cstdint>

// Looks at the screen (at most once every SCREEN_LOOK_NS unless forced) and
// notes the moment it was last seen to change.
void screen_watch_look(uint64_t now, bool forced);
// Something the player sees is about to change (a key came): not still.
void screen_watch_stir(uint64_t now);
// Whether nothing has changed for at least span ns.
bool screen_still_for(uint64_t now, uint64_t span);
