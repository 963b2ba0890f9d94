// When the window wakes. Nothing it does can be seen sooner than the next
// display frame, so it sleeps until the frame tick at or after the moment the
// pace asks for; and later still while the picture is not due to change: a
// picture that changes at a steady beat (a falling piece) wakes it at its
// next change, less the pace's batch (a change's moment is known to a batch),
// and then frame by frame until the change shows, a key frame by frame until
// it shows, and a picture that moved with no beat once a while. After a
// change the window looks again a frame later (the program may draw more),
// except after a change on the beat once such a look has found nothing: then
// the next look is the beat's. The pace is told of a sleep past its moment
// and makes the time up on waking, so the program's own time stays exact. A
// change is timed by the machine's moment, not by when it was shown, so that
// a change made while the machine made up time sets the beat as truly as any
// other.
#include "window.h"
#include "frontend.h"
#include "key_repeat.h"
#include "pace.h"
#include "script_run.h"

const uint64_t KEY_SHOW_NS = 100 * NS_PER_MS;  // a key shows within this, or changes nothing
const uint64_t UNSTEADY_LOOK_NS =
    100 * NS_PER_MS;                             // a picture that moved with no beat: a look this often
const uint64_t BEAT_MIN_NS = 100 * NS_PER_MS;    // changes further apart than this, and no further
const uint64_t BEAT_MAX_NS = 2500 * NS_PER_MS;   //   apart than that, are a beat
const uint64_t BEAT_SLACK_NS = 100 * NS_PER_MS;  // frame by frame this long past the expected change

static uint64_t frame_ns = NS_PER_S / 60;
static uint64_t first_frame = 0;   // frame ticks count from here
static uint64_t last_present = 0;  // the last present that changed the picture (real time)
static uint64_t last_change = 0;   // the machine's moment of the last change
static uint64_t beat = 0;          // the time between the last two changes, 0 for none yet
static uint64_t key_until = 0;     // a key came: frame by frame until it shows, or until then
static bool changed = false;       // a present changed the picture since the last plan
static bool on_beat = false;       // that change came on the beat, and not from a key
static bool beat_quiet = false;    // the last look a frame after a change on the beat found nothing
static uint64_t quiet_check = 0;   // the moment that look finds nothing, 0 for none due
static uint64_t seen_at = 0;       // the machine's moment a change not yet shown was first seen

// The first picture is the program's first change.
void window_wake_start(uint64_t now)
{
    frame_ns = window_frame_ns();
    first_frame = last_present = now;
    last_change = machine_pace_time();
}

void window_wake_presented(uint64_t now, bool picture_changed)
{
    last_present = now;
    if (!picture_changed)
        return;
    uint64_t moment = seen_at ? seen_at : machine_pace_time();
    seen_at = 0;
    uint64_t since = moment - last_change;
    changed = true;
    on_beat = key_until <= now && beat >= BEAT_MIN_NS && beat <= BEAT_MAX_NS &&
              since + frame_ns >= beat && since <= beat + frame_ns;
    if (quiet_check || !on_beat)  // more came after a change: look a frame after each again
        beat_quiet = false;
    quiet_check = 0;
    beat = since;
    last_change = moment;
    if (machine_keys_waiting() == 0)
        key_until = 0;
}

// While the machine catches up between looks, a change is timed to the
// batch it is first seen in, not to the look that shows it.
void window_wake_time_change(uint64_t now)
{
    uint64_t moment = machine_pace_time();
    if (!seen_at && moment + PACE_BATCH_NS < now && window_picture_changed())
        seen_at = moment;
}

void window_wake_key(uint64_t now)
{
    key_until = now + KEY_SHOW_NS;
}

// At most one present a display frame: three quarters of one apart.
bool window_present_too_soon(uint64_t now)
{
    return now - last_present < frame_ns * 3 / 4;
}

bool window_making_up(uint64_t now)
{
    return machine_pace_time() + frame_ns < now;
}

// The next moment worth a look while the picture stands still.
static uint64_t still_look(uint64_t now)
{
    if (beat < BEAT_MIN_NS || beat > BEAT_MAX_NS)
        return now + UNSTEADY_LOOK_NS;
    uint64_t early = last_change + beat - PACE_BATCH_NS;
    if (now < early)
        return early;
    if (now <= early + frame_ns + BEAT_SLACK_NS)
        return now + frame_ns;
    return now + UNSTEADY_LOOK_NS;
}

// The moment the window would look again, whatever the pace asks.
static uint64_t look_at(uint64_t now)
{
    bool just_changed = changed;
    changed = false;
    if (key_until > now || script_running())  // a script's keys wake nothing: frame by frame
        return now;
    if (just_changed && !(on_beat && beat_quiet)) {  // what the program draws next shows a frame on
        quiet_check = on_beat ? now + frame_ns : 0;
        return now + frame_ns;
    }
    if (quiet_check && now >= quiet_check) {
        beat_quiet = true;
        quiet_check = 0;
    }
    return still_look(now);
}

static uint64_t earliest(uint64_t at, uint64_t other)
{
    return other && other < at ? other : at;
}

uint64_t window_wake_time(uint64_t deadline, uint64_t now)
{
    uint64_t look = look_at(now);
    uint64_t wake = look > deadline ? look : deadline;
    wake = earliest(wake, key_repeat_next());      // a held key's repeat, a notice's end and a
    wake = earliest(wake, window_notice_until());  // snap fall due at their moments
    wake = earliest(wake, window_snap_at());
    if (window_pads_open() > 0)  // an open pad wakes no wait: it is read once a frame
        wake = earliest(wake, now + frame_ns);
    if (wake < now)
        wake = now;
    uint64_t frames = (wake - first_frame + frame_ns - 1) / frame_ns;
    wake = first_frame + frames * frame_ns;
    if (wake > deadline)
        machine_pace_sleeps_until(wake);
    return wake;
}
