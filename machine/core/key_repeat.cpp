// Key repeat at a pace that suits falling blocks, the same in every frontend.
#include "key_repeat.h"

#include "frontend.h"
#include "pc_keys.h"

struct HeldKey {
    uint32_t source;  // what is held: a scan code, a pad button, a page's key
    uint16_t key;     // its value, 0 while not known
    uint64_t next;    // when it comes again, 0 when nothing is held
};

static uint64_t delay_ns = 0;
static uint64_t period_ns = 0;
static HeldKey held = {0, 0, 0};

void key_repeat_set_timing(uint64_t delay_ms, uint64_t per_second)
{
    delay_ns = per_second ? delay_ms * NS_PER_MS : 0;
    period_ns = per_second ? NS_PER_S / per_second : 0;
}

// Esc opens and closes the games' menus: held a moment too long it would
// close the menu it had just opened, so it never repeats.
void key_repeat_press(uint32_t source, uint16_t key, uint64_t now)
{
    if (delay_ns == 0 || key == PC_KEY_ESC) {
        held = {0, 0, 0};
        return;
    }
    held = {source, key, now + delay_ns};
}

void key_repeat_set_key(uint32_t source, uint16_t key)
{
    if (held.next && held.source == source && key != PC_KEY_ESC)
        held.key = key;
}

void key_repeat_release(uint32_t source)
{
    if (held.source == source)
        held = {0, 0, 0};
}

void key_repeat_stop()
{
    held = {0, 0, 0};
}

uint16_t key_repeat_due(uint64_t now, bool buffer_empty)
{
    if (!held.next || now < held.next)
        return 0;
    held.next += period_ns;
    if (held.next <= now)  // late (a busy program): the pace starts again from now
        held.next = now + period_ns;
    return buffer_empty ? held.key : 0;
}

uint64_t key_repeat_next()
{
    return held.key ? held.next : 0;
}
