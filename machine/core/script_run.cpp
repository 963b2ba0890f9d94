#include "script_run.h"

#include "frontend.h"
#include "power.h"
#include "script.h"
#include "script_dump.h"
#include "say.h"

#include <string>

// One item at a time comes from the open script.
static ScriptSource source = {nullptr, 0, 0, "", {}};
static ScriptItem under_way = {SCRIPT_KEY, 0, 0, ""};
static bool item_read = false;
static bool running = false;
static uint32_t wait_left = 0;
static ScriptSource lead = {nullptr, 0, 0, "", {}};
static bool leading = false;
static void (*lead_done)() = nullptr;

void script_run_load(const char* path)
{
    std::string error;
    if (!script_open(path, source, error, script_dump_allowed))
        refuse_run(("MG_KEYS: " + error).c_str());
    running = true;
}

void script_run_lead(const char* path, void (*done)())
{
    std::string error;
    if (!script_open(path, lead, error))
        refuse_run(error.c_str());
    leading = true;
    lead_done = done;
}

bool script_running()
{
    return running || leading;
}

// The lead-in's next item; at its end it hands over, and false.
static bool lead_item()
{
    std::string error;
    int16_t got = script_next(lead, under_way, error);
    if (got < 0)
        refuse_run(error.c_str());
    if (got > 0)
        return true;
    script_close(lead);
    leading = false;
    wait_left = 0;
    lead_done();
    return false;
}

// The item under way, or null once a lead-in has handed over to the
// player; past the end of a script the machine switches off, so no run can
// hang.
static const ScriptItem* current_item()
{
    if (item_read)
        return &under_way;
    if (leading && lead_item()) {
        item_read = true;
        return &under_way;
    }
    if (!running)
        return nullptr;
    std::string error;
    int16_t got = script_next(source, under_way, error);
    if (got < 0)
        refuse_run(("MG_KEYS: " + error).c_str());
    if (got == 0)
        machine_power_off(STATUS_KEYS_RAN_OUT);
    item_read = true;
    return &under_way;
}

static void next_item()
{
    item_read = false;
}

void script_run_settings(ScriptSettings& found)
{
    found = source.settings;
}

// Items that are no key and no wait: carried out (or, for the settings,
// passed over) on the way to the next key or wait. 1 when item was one.
static int16_t carry_out(const ScriptItem& item)
{
    if (item.kind == SCRIPT_DUMP)
        power_write_screen(item.path.c_str());
    else if (item.kind == SCRIPT_OFF)
        machine_power_off(0);
    else if (item.kind != SCRIPT_TIME && item.kind != SCRIPT_PAIRS)
        return 0;
    return 1;
}

int16_t script_run_peek(uint16_t* key)
{
    for (;;) {
        const ScriptItem* next = current_item();
        if (!next)
            return -1;
        const ScriptItem& item = *next;
        if (carry_out(item)) {
            next_item();
        } else if (item.kind == SCRIPT_WAIT) {
            if (item.count == 0) {
                next_item();
                continue;
            }
            if (wait_left == 0)
                wait_left = item.count;
            if (--wait_left == 0)
                next_item();
            return 0;
        } else {
            *key = item.key;
            return 1;
        }
    }
}

bool script_run_next_key(uint16_t* key)
{
    for (;;) {
        const ScriptItem* next = current_item();
        if (!next)
            return false;
        const ScriptItem& item = *next;
        if (item.kind == SCRIPT_KEY) {
            *key = item.key;
            return true;
        }
        carry_out(item);
        wait_left = 0;
        next_item();
    }
}

void script_run_key_taken()
{
    next_item();
}
