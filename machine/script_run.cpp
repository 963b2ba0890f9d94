#include "script_run.h"

#include "frontend.h"
#include "power.h"
#include "script.h"
#include "settings.h"

#include <string>
#include <vector>

// Local statics: set up on first use, whatever order the machine's files
// start in.
static std::vector<ScriptItem>& script()
{
    static std::vector<ScriptItem> items;
    return items;
}

static bool running = false;
static size_t position = 0;
static uint32_t wait_left = 0;

void script_run_load(const char* path)
{
    std::string error;
    if (!script_load(path, script(), error))
        settings_refuse(("MG_KEYS: " + error).c_str());
    running = true;
}

bool script_running()
{
    return running;
}

// The item under way; past the end the machine switches off, so no run can hang.
static const ScriptItem& current_item()
{
    if (position == script().size())
        machine_power_off(3);
    return script()[position];
}

void script_run_settings(ScriptSettings& found)
{
    found = ScriptSettings();
    for (const ScriptItem& item : script()) {
        if (item.kind == SCRIPT_TIME) {
            found.clock_given = true;
            found.clock = item.count;
        } else if (item.kind == SCRIPT_PAIRS) {
            found.pairs_given = true;
            found.pairs = item.count != 0;
        }
    }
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
        const ScriptItem& item = current_item();
        if (carry_out(item)) {
            ++position;
        } else if (item.kind == SCRIPT_WAIT) {
            if (item.count == 0) {
                ++position;
                continue;
            }
            if (wait_left == 0)
                wait_left = item.count;
            if (--wait_left == 0)
                ++position;
            return 0;
        } else {
            *key = item.key;
            return 1;
        }
    }
}

uint16_t script_run_next_key()
{
    for (;;) {
        const ScriptItem& item = current_item();
        if (item.kind == SCRIPT_KEY)
            return item.key;
        carry_out(item);
        wait_left = 0;
        ++position;
    }
}

void script_run_key_taken()
{
    ++position;
}
