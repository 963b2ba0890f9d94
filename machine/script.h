// Key scripts: the keys of a headless run, read from a text file, one item a line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A script's settings (the clock, pair mode) hold for the whole run, wherever
// they stand; `off` switches the machine off as closing the window does.
enum ScriptItemKind : uint8_t { SCRIPT_KEY, SCRIPT_WAIT, SCRIPT_DUMP, SCRIPT_TIME, SCRIPT_PAIRS, SCRIPT_OFF };

struct ScriptItem {
    ScriptItemKind kind;
    uint16_t key;        // SCRIPT_KEY: the PC/AT key value
    uint32_t count;      // SCRIPT_WAIT: peeks answered with no key; SCRIPT_TIME: the
                         // clock's seconds; SCRIPT_PAIRS: 1 for pair mode, 0 without
    std::string path;    // SCRIPT_DUMP: where the screen memory goes
};

// Reads the whole script. On a malformed line or an unreadable file returns 0
// and sets error to one line naming the file and line.
int16_t script_load(const char* path, std::vector<ScriptItem>& items, std::string& error);

// Parses one line (without its line end); 1 and the item, 0 for a blank or
// comment line, -1 when malformed (error says why).
int16_t script_parse_line(const std::string& line, ScriptItem& item, std::string& error);
