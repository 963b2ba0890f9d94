// Key scripts: the keys of a headless run, read from a text file, one item a
// line. A script is checked whole when it is opened and then read an item at
// a time while it runs, so memory stays the same however long it is.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// A script's settings (the clock, pair mode) hold for the whole run, wherever
// they stand; `off` switches the machine off as closing the window does.
enum ScriptItemKind : uint8_t {
    SCRIPT_KEY,
    SCRIPT_WAIT,
    SCRIPT_DUMP,
    SCRIPT_TIME,
    SCRIPT_PAIRS,
    SCRIPT_OFF
};

struct ScriptItem {
    ScriptItemKind kind;
    uint16_t key;      // SCRIPT_KEY: the PC/AT key value
    uint32_t count;    // SCRIPT_WAIT: peeks answered with no key; SCRIPT_TIME: the
                       // clock's seconds; SCRIPT_PAIRS: 1 for pair mode, 0 without
    std::string path;  // SCRIPT_DUMP: where the screen memory goes
};

// A longer line is malformed: no item needs more.
const size_t SCRIPT_LINE_MAX = 4096;
// A script is at most this long. One from a pipe or a device is kept in an
// unnamed temporary file while it runs, and is held to the smaller bound.
const uint64_t SCRIPT_FILE_MAX = 1ull << 30;
const uint64_t SCRIPT_STREAM_MAX = 16ull << 20;

// The settings a script carries (the last of each), found by its check.
struct ScriptSettings {
    bool clock_given = false;
    uint32_t clock = 0;
    bool pairs_given = false;
    bool pairs = true;
};

// An open script: the checked bytes, read from the start once more.
struct ScriptSource {
    FILE* file;           // the script itself, or the temporary copy of a stream
    uint64_t bytes_left;  // of the checked bytes: a file that grows later is not read further
    int32_t line;         // lines read so far
    std::string path;     // as given, for messages
    ScriptSettings settings;
};

// Whether a dump line's file may be written: 0 and why when not.
typedef int16_t (*DumpCheck)(const std::string& path, std::string& why);

// Opens and checks the whole script, taking its settings, and each dump
// line's file with dump_allowed when it is given. On a malformed line, a
// refused dump, an unreadable file or one too long returns 0 and sets error
// to one line naming the file (and line).
int16_t script_open(const char* path, ScriptSource& source, std::string& error,
                    DumpCheck dump_allowed = nullptr);

// The next item: 1 and the item, 0 at the end, -1 when malformed (the file
// changed after its check; error names file and line).
int16_t script_next(ScriptSource& source, ScriptItem& item, std::string& error);

void script_close(ScriptSource& source);

// Parses one line (without its line end); 1 and the item, 0 for a blank or
// comment line, -1 when malformed (error says why).
int16_t script_parse_line(const std::string& line, ScriptItem& item, std::string& error);
