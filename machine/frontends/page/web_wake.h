// When the page frontend wakes: each frame while the picture moves or a key
// waits to be shown, once a while when it stands still (once in 5 s when it
// has stood still for good), and just before the next change of a picture
// that changes at a steady beat (a falling piece).
#pragma once
#include <cstdint>

struct WebWake {
    uint64_t last_change;  // when the picture last changed (ns), 0 for not yet
    uint64_t beat;         // the time between its last two changes, 0 for none yet
    uint64_t key_until;    // a key came: frame by frame until it is shown, or until then
    bool scripted;         // the keys come from a script, due at their moments: never still for good
};

const uint64_t WEB_FRAME_NS = 16666667ull;
const uint64_t WEB_STILL_NS = 250000000ull;         // a picture standing still: one wake-up in this long
const uint64_t WEB_STILL_AFTER_NS = 2000000000ull;  // longer than any beat: still for good
const uint64_t WEB_STILL_LONG_NS = 5000000000ull;   // then one wake-up in this long
const uint64_t WEB_KEY_SHOW_NS = 100000000ull;      // a key shows within this, or changes nothing
const uint64_t WEB_BEAT_MIN_NS = 100000000ull;      // beats outside these are no beat
const uint64_t WEB_BEAT_MAX_NS = 2500000000ull;
const uint64_t WEB_BEAT_SLACK_NS = 100000000ull;   // frame by frame this long past the expected change
const uint64_t WEB_BEAT_SLEEP_NS = 1000000000ull;  // the longest sleep toward a beat's next change

// A key came at now.
void web_wake_key(WebWake& wake, uint64_t now);

// The machine stood (a pause, the help sheet) and goes on from now: the
// picture's stillness and beat are counted afresh.
void web_wake_restart(WebWake& wake, uint64_t now);

// The moment to wake at, given the moment the pace asks for (deadline),
// whether the picture changed just now, and whether keys still wait in the
// buffer. Never before the deadline.
uint64_t web_wake_plan(WebWake& wake, uint64_t now, uint64_t deadline, bool changed, bool keys_waiting);
