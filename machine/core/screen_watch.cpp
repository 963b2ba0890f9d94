#include "screen_watch.h"

#include "machine.h"
#include "screen_changes.h"

const uint64_t SCREEN_LOOK_NS = 100000000ull;  // looks are cheap, but not every batch

static ScreenCopy seen;
static uint64_t last_look = 0;
static uint64_t last_change = 0;

// Copies the shown bytes that differ from those last seen; whether any did.
static bool copy_changes()
{
    ScreenBand band = screen_changes(seen, machine_screen());
    screen_copy_band(seen, machine_screen(), band);
    return band.first_row >= 0;
}

void screen_watch_look(uint64_t now, bool forced)
{
    if (!forced && now - last_look < SCREEN_LOOK_NS)
        return;
    last_look = now;
    if (copy_changes())
        last_change = now;
}

void screen_watch_stir(uint64_t now)
{
    last_change = now;
}

bool screen_still_for(uint64_t now, uint64_t span)
{
    return now - last_change >= span;
}
