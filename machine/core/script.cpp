#include "script.h"

#include "numbers.h"
#include "pc_keys.h"
#include "printable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// A line as an error shows it: its first bytes, control bytes escaped.
static std::string quoted(const std::string& text)
{
    return "'" + printable(text, SHOWN_TEXT_MAX) + "'";
}

// Tabs are white space and a carriage return may end the line; any other
// control byte makes it malformed, so no name or key is cut short at a NUL.
static bool has_control_byte(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(line[i]);
        bool line_end = c == '\r' && i + 1 == line.size();
        if ((c < 0x20 && c != '\t' && !line_end) || c == 0x7F)
            return true;
    }
    return false;
}

static std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A comment runs from a '#' that starts the line or follows white space.
static std::string without_comment(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t'))
            return text.substr(0, i);
    return text;
}

// Digits of the given base, at most limit.
static bool parse_number(const std::string& text, int base, uint64_t limit, uint64_t& value)
{
    return (base == 16 ? parse_hex(text.c_str(), limit, &value)
                       : parse_decimal(text.c_str(), limit, &value)) != 0;
}

static int16_t parse_word(const std::string& word, const std::string& rest, ScriptItem& item,
                          std::string& error)
{
    uint64_t value = 0;
    if (word == "wait") {
        if (!parse_number(rest, 10, 0xFFFFFFFFu, value)) {
            error = "'wait' needs a number of peeks";
            return -1;
        }
        item = {SCRIPT_WAIT, 0, static_cast<uint32_t>(value), ""};
        return 1;
    }
    if (word == "time") {
        if (!parse_number(rest, 10, 0xFFFFFFFFu, value)) {
            error = "'time' needs a number of seconds";
            return -1;
        }
        item = {SCRIPT_TIME, 0, static_cast<uint32_t>(value), ""};
        return 1;
    }
    if (word == "pairs") {
        if (rest != "on" && rest != "off") {
            error = "'pairs' needs on or off";
            return -1;
        }
        item = {SCRIPT_PAIRS, 0, rest == "on" ? 1u : 0u, ""};
        return 1;
    }
    if (word == "off" && rest.empty()) {
        item = {SCRIPT_OFF, 0, 0, ""};
        return 1;
    }
    if (word == "dump") {
        if (rest.empty()) {
            error = "'dump' needs a file name";
            return -1;
        }
        item = {SCRIPT_DUMP, 0, 0, rest};
        return 1;
    }
    uint16_t key = 0;
    if (rest.empty() && pc_key_of_item(word, key)) {
        item = {SCRIPT_KEY, key, 0, ""};
        return 1;
    }
    error = "unknown item " + quoted(trimmed(word + " " + rest));
    return -1;
}

int16_t script_parse_line(const std::string& line, ScriptItem& item, std::string& error)
{
    if (has_control_byte(line)) {
        error = "control byte in line " + quoted(line);
        return -1;
    }
    if (line.size() > SCRIPT_LINE_MAX) {
        error = "line longer than " + std::to_string(SCRIPT_LINE_MAX) + " bytes: " + quoted(line);
        return -1;
    }
    std::string text = trimmed(without_comment(line));
    if (text.empty())
        return 0;
    size_t space = text.find_first_of(" \t");
    std::string word = text.substr(0, space);
    std::string rest = space == std::string::npos ? "" : trimmed(text.substr(space));
    return parse_word(word, rest, item, error);
}

// Reads to the line end, copying what it reads when copy is given; 0 at
// the end. A line past SCRIPT_LINE_MAX is left unread after one byte more,
// which makes it malformed.
static int16_t read_line(ScriptSource& source, FILE* copy, std::string& line)
{
    line.clear();
    bool got = false;
    int c = 0;
    while (source.bytes_left > 0 && (c = getc_unlocked(source.file)) != EOF) {
        got = true;
        --source.bytes_left;
        if (copy)
            putc_unlocked(c, copy);
        if (c == '\n')
            break;
        line.push_back(static_cast<char>(c));
        if (line.size() > SCRIPT_LINE_MAX)
            break;
    }
    return got;
}

// The script's name as messages show it: a name may hold any byte.
static std::string shown_path(const ScriptSource& source)
{
    return printable(source.path, SCRIPT_LINE_MAX);
}

static std::string at_line(const ScriptSource& source, const std::string& why)
{
    return shown_path(source) + ":" + std::to_string(source.line) + ": " + why;
}

static std::string system_error(const ScriptSource& source)
{
    return shown_path(source) + ": " + std::strerror(errno);
}

static void take_setting(const ScriptItem& item, ScriptSettings& settings)
{
    if (item.kind == SCRIPT_TIME) {
        settings.clock_given = true;
        settings.clock = item.count;
    } else if (item.kind == SCRIPT_PAIRS) {
        settings.pairs_given = true;
        settings.pairs = item.count != 0;
    }
}

// Every line parsed and none kept but the settings; at most limit bytes.
// Then the source is set to read the same bytes again from the start.
static int16_t check_all(ScriptSource& source, FILE* copy, uint64_t limit, const char* too_long,
                         DumpCheck dump_allowed, std::string& error)
{
    source.bytes_left = limit + 1;
    std::string line;
    ScriptItem item;
    std::string why;
    while (read_line(source, copy, line)) {
        ++source.line;
        if (source.bytes_left == 0) {
            error = shown_path(source) + ": " + too_long;
            return 0;
        }
        int16_t parsed = script_parse_line(line, item, why);
        if (parsed > 0 && item.kind == SCRIPT_DUMP && dump_allowed && !dump_allowed(item.path, why)) {
            why = "dump " + printable(item.path, SCRIPT_LINE_MAX) + ": " + why;
            parsed = -1;
        }
        if (parsed < 0) {
            error = at_line(source, why);
            return 0;
        }
        if (parsed > 0)
            take_setting(item, source.settings);
    }
    if (std::ferror(source.file) || (copy && (std::fflush(copy) != 0 || std::ferror(copy)))) {
        error = system_error(source);
        return 0;
    }
    source.bytes_left = limit + 1 - source.bytes_left;
    source.line = 0;
    return 1;
}

// A pipe or a device can be read once only: what the check reads is kept in
// an unnamed temporary file, which goes when it is closed.
static int16_t check_stream(ScriptSource& source, DumpCheck dump_allowed, std::string& error)
{
    FILE* copy = std::tmpfile();
    if (!copy) {
        error = shown_path(source) + ": no temporary file to keep the keys in: " + std::strerror(errno);
        return 0;
    }
    int16_t ok = check_all(source, copy, SCRIPT_STREAM_MAX,
                           "a key script from a pipe or a device holds at most 16 MiB "
                           "(a regular file may hold more)",
                           dump_allowed, error);
    std::fclose(source.file);
    source.file = copy;
    if (ok && std::fseek(copy, 0, SEEK_SET) != 0) {
        error = system_error(source);
        ok = 0;
    }
    return ok;
}

int16_t script_open(const char* path, ScriptSource& source, std::string& error, DumpCheck dump_allowed)
{
    source = {std::fopen(path, "rb"), 0, 0, path, {}};
    if (!source.file) {
        error = system_error(source);
        return 0;
    }
    struct stat status;
    int16_t ok = 1;
    if (fstat(fileno(source.file), &status) != 0) {
        error = system_error(source);
        ok = 0;
    } else if (S_ISDIR(status.st_mode)) {
        error = shown_path(source) + ": a folder, not a key script";
        ok = 0;
    } else if (!S_ISREG(status.st_mode)) {
        ok = check_stream(source, dump_allowed, error);
    } else {
        ok = check_all(source, nullptr, SCRIPT_FILE_MAX, "a key script holds at most 1 GiB",
                       dump_allowed, error);
        if (ok && std::fseek(source.file, 0, SEEK_SET) != 0) {
            error = system_error(source);
            ok = 0;
        }
    }
    if (!ok)
        script_close(source);
    return ok;
}

int16_t script_next(ScriptSource& source, ScriptItem& item, std::string& error)
{
    std::string line;
    std::string why;
    while (read_line(source, nullptr, line)) {
        ++source.line;
        int16_t parsed = script_parse_line(line, item, why);
        if (parsed < 0) {
            error = at_line(source, why + " (the script changed while it ran)");
            return -1;
        }
        if (parsed > 0)
            return 1;
    }
    return 0;
}

void script_close(ScriptSource& source)
{
    if (source.file)
        std::fclose(source.file);
    source.file = nullptr;
    source.bytes_left = 0;
}
