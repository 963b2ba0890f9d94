// When the window wakes. Nothing it does can be seen sooner than the next
// display frame, so it sleeps until the frame tick at or after the deadline
// and then catches up at once: one wake-up a frame instead of one a batch.
// What was drawn since a present just made is shown at the next present's
// moment, and an open pad, which wakes no wait, is read once a frame.
#include "window.h"
#include "frontend.h"
#include "key_repeat.h"

static uint64_t frame_ns = NS_PER_S / 60;
static uint64_t first_frame = 0;    // frame ticks count from here
static uint64_t last_present = 0;

void window_wake_start(uint64_t now)
{
    frame_ns = window_frame_ns();
    first_frame = last_present = now;
}

void window_wake_presented(uint64_t now, bool)
{
    last_present = now;
}

void window_wake_key(uint64_t)
{
}

// At most one present a display frame: three quarters of one apart.
bool window_present_too_soon(uint64_t now)
{
    return now - last_present < frame_ns * 3 / 4;
}

uint64_t window_wake_time(uint64_t deadline, uint64_t now)
{
    uint64_t repeat_at = key_repeat_next();   // a held key's repeat wakes the wait
    if (repeat_at && repeat_at < deadline)
        deadline = repeat_at;
    uint64_t gap = frame_ns * 3 / 4;
    if (now - last_present < gap && deadline > last_present + gap)
        deadline = last_present + gap;
    if (window_pads_open() > 0 && deadline > now + frame_ns)
        deadline = now + frame_ns;
    if (deadline < now)
        deadline = now;
    uint64_t frames = (deadline - first_frame + frame_ns - 1) / frame_ns;
    return first_frame + frames * frame_ns;
}
