#include "web_wake.h"

void web_wake_key(WebWake& wake, uint64_t now)
{
    wake.key_until = now + WEB_KEY_SHOW_NS;
}

void web_wake_restart(WebWake& wake, uint64_t now)
{
    wake.last_change = now;
    wake.beat = 0;
}

// The next moment worth looking at while the picture stands still; the
// pace makes the time slept up on waking, and a key wakes the page at once.
static uint64_t still_look(const WebWake& wake, uint64_t now)
{
    bool for_good = !wake.scripted && now - wake.last_change >= WEB_STILL_AFTER_NS;
    uint64_t idle = for_good ? WEB_STILL_LONG_NS : WEB_STILL_NS;
    if (wake.beat < WEB_BEAT_MIN_NS || wake.beat > WEB_BEAT_MAX_NS)
        return now + idle;
    uint64_t early = wake.last_change + wake.beat - WEB_FRAME_NS;
    if (now < early)
        return early < now + WEB_BEAT_SLEEP_NS ? early : now + WEB_BEAT_SLEEP_NS;
    if (now <= early + WEB_FRAME_NS + WEB_BEAT_SLACK_NS)
        return now + WEB_FRAME_NS;
    return now + idle;
}

uint64_t web_wake_plan(WebWake& wake, uint64_t now, uint64_t deadline, bool changed, bool keys_waiting)
{
    if (changed) {
        if (wake.last_change)
            wake.beat = now - wake.last_change;
        wake.last_change = now;
        if (!keys_waiting)
            wake.key_until = 0;
    }
    uint64_t look;
    if (wake.key_until > now)
        look = now;
    else if (changed)
        look = now + WEB_FRAME_NS;
    else
        look = still_look(wake, now);
    return look > deadline ? look : deadline;
}
