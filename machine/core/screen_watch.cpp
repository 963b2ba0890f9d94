#include "screen_watch.h"

#include "machine.h"
#include "screen_layout.h"

#include <cstring>

const uint64_t SCREEN_LOOK_NS = 100000000ull;  // looks are cheap, but not every batch

static uint8_t seen[SCREEN_HEIGHT][SCREEN_SHOWN_BYTES];
static uint64_t last_look = 0;
static uint64_t last_change = 0;

// Copies the shown bytes that differ from those last seen; whether any did.
static bool copy_changes()
{
    const uint8_t* screen = machine_screen();
    bool changed = false;
    for (int32_t y = 0; y < SCREEN_HEIGHT; ++y) {
        const uint8_t* row = screen + y * SCREEN_ROW_BYTES;
        if (std::memcmp(seen[y], row, SCREEN_SHOWN_BYTES) != 0) {
            std::memcpy(seen[y], row, SCREEN_SHOWN_BYTES);
            changed = true;
        }
    }
    return changed;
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
