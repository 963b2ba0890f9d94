// Key repeat of the window's own, at a pace that suits falling blocks: the
// desktop's repeat (often over half a second before the first) is ignored,
// and the key last pressed comes again while it is held.
#include "sdl.h"
#include "pc_keys.h"

struct HeldKey {
    uint32_t source;   // what is held: a scan code, or a pad button
    uint16_t key;      // its value, 0 while not known
    uint64_t next;     // when it comes again, 0 when nothing is held
};

static uint64_t delay_ns = 0;
static uint64_t period_ns = 0;
static HeldKey held = {0, 0, 0};

void repeat_set_timing(uint64_t delay, uint64_t period)
{
    delay_ns = delay;
    period_ns = period;
}

// Esc opens and closes the games' menus: held a moment too long it would
// close the menu it had just opened, so it never repeats.
void repeat_press(uint32_t source, uint16_t key, uint64_t now)
{
    if (delay_ns == 0 || key == PC_KEY_ESC) {
        held = {0, 0, 0};
        return;
    }
    held = {source, key, now + delay_ns};
}

void repeat_set_key(uint32_t source, uint16_t key)
{
    if (held.next && held.source == source && key != PC_KEY_ESC)
        held.key = key;
}

void repeat_release(uint32_t source)
{
    if (held.source == source)
        held = {0, 0, 0};
}

void repeat_stop()
{
    held = {0, 0, 0};
}

uint16_t repeat_due(uint64_t now, bool buffer_empty)
{
    if (!held.next || now < held.next)
        return 0;
    held.next += period_ns;
    if (held.next <= now)   // late (a busy program): the pace starts again from now
        held.next = now + period_ns;
    return buffer_empty ? held.key : 0;
}

uint64_t repeat_next()
{
    return held.key ? held.next : 0;
}
