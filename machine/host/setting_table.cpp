#include "setting_table.h"

#include "printable.h"

#include <algorithm>
#include <cstring>
#include <vector>

const SettingRow SETTING_ROWS[] = {
    {"MG_DISPLAY", "none", "headless, even where a display exists (`sdl`: the window)",
     "the window; headless with `MG_KEYS`", "a display this build has"},
    {"MG_KEYS", "FILE", "keys come from this key script (headless unless `MG_DISPLAY` says otherwise)",
     "the keyboard", "a key script (a file up to 1 GiB, a pipe or a device up to 16 MiB)"},
    {"MG_SCREEN", "FILE",
     "screen memory filled at start from a 65,536-byte dump or a 640 x 240 PNG (grey levels to the "
     "nearest shade)",
     "a blank screen", "a 65,536-byte dump or a 640 x 240 PNG"},
    {"MG_SCREEN_DUMP", "FILE",
     "the 65,536 bytes of screen memory written there whenever the program ends (a dump that cannot be "
     "written: one line, status 2)",
     "no dump", "a file that no other setting and none of the game's own files names"},
    {"MG_RECORD", "FILE", "the keys played written there as a key script, as they are played",
     "no recording", "a file that no other setting and none of the game's own files names"},
    {"MG_TIME", "N", "the clock reads N seconds, so a deal or a piece sequence repeats",
     "the real clock", "a number of seconds (0 to 4294967295)"},
    {"MG_VORMA", "0",
     "pair mode off: E0h keys (the cursor keys) come as one console byte, as without the resident "
     "keyboard program; `1`: as two",
     "1", "0 or 1"},
    {"MG_SPEED", "N", "keyboard peeks per second (`0`: unpaced)",
     "6000 in a window, as on the handheld; headless runs unpaced",
     "a number of peeks per second (0 to 100000000)"},
    {"MG_DATA", "DIR", "the folder the game runs in; `.` the folder it was started in",
     "an installed game's own folder under `~/.local/share`; any other program where it was started",
     "a folder that is or can be made"},
    {"MG_SCALE", "N", "the window's whole scale (less to fit the desktop)", "2",
     "a whole scale from 1 to 16"},
    {"MG_PALETTE", "grey", "plain greys in the window (`lcd`: the panel's grey-green)", "lcd",
     "lcd or grey"},
    {"MG_REPEAT", "D,R",
     "the window's key repeat: D ms before the first repeat, then R a second (`0`: none)", "170,30",
     "0 or DELAY_MS,RATE_HZ (1 to 5000 ms, 1 to 100 a second)"},
    {"MG_RESUME", "1",
     "keep the game in progress in the game's folder and offer it at the next start, with a key script "
     "too (`0`: not)",
     "a player's window keeps it; a key script neither makes nor takes it", "0 or 1"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

const SettingRow* setting_row(const char* name)
{
    for (const SettingRow* row = SETTING_ROWS; row->name; ++row)
        if (std::strcmp(row->name, name) == 0)
            return row;
    return nullptr;
}

std::string setting_refusal(const char* name, const char* text)
{
    const SettingRow* row = setting_row(name);
    return std::string(name) + "=" + printable(text, SHOWN_TEXT_MAX) + ": not " +
           (row ? row->takes : "valid");
}

// Letters to add, drop or change to make one name the other.
static size_t edit_distance(const std::string& one, const std::string& other)
{
    std::vector<size_t> row(other.size() + 1);
    for (size_t j = 0; j <= other.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= one.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= other.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (one[i - 1] != other[j - 1])});
            diagonal = above;
        }
    }
    return row[other.size()];
}

const SettingRow* setting_nearest(const std::string& name)
{
    const size_t TYPO_MOST = 2;
    const SettingRow* nearest = nullptr;
    size_t best = TYPO_MOST + 1;
    for (const SettingRow* row = SETTING_ROWS; row->name; ++row) {
        size_t distance = edit_distance(name, row->name);
        if (distance < best) {
            best = distance;
            nearest = row;
        }
    }
    return nearest;
}
