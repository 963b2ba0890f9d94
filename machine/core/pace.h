// The machine's pace: every keyboard peek is 1/speed of a second of machine
// time, and the machine sleeps so that it keeps to real time, whatever wakes
// the frontend's waits and however early they return.
#pragma once
#include "frontend.h"

#include <cstdint>

const uint64_t PACE_BATCH_NS = 8000000ull;  // a few ms of peeks between looks at the clock

// The speed in peeks a second (0: unpaced) and the clock the pace keeps to
// (machine_now; a test gives its own).
void pace_set(int32_t peeks_per_second, uint64_t (*now)());
// The clock alone, for a frontend that runs machine time at a rate of its
// own (the page's faster replay).
void pace_set_clock(uint64_t (*now)());

// Counts one peek; once a batch, pumps the frontend and sleeps until real
// time has caught up with machine time.
void pace_peek();

// A game carried on is replayed at full speed and shown only once it is
// back where it was left: no sleep and no frontend pump meanwhile. Real time
// starts afresh at its end.
void pace_replay(bool on);

// A key came into the buffer: the program may see it a little ahead of its
// pace, and the screen is no longer still.
void pace_key_posted();
// Whether the keys in the buffer are kept from the program a moment longer:
// it is making up time slept through before they came.
bool pace_keys_held();

// Whether the machine rests at a screen that has stood still (its long
// sleeps): the time that passes then changes nothing to be kept as it goes.
bool pace_resting();

// Sleeps while the program waits for a key outside its pace (a console read
// with the buffer empty): to the next frame, or longer at a still screen.
void pace_wait_for_key();
