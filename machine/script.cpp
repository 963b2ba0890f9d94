#include "script.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

struct NamedKey {
    const char* name;
    uint16_t key;
};

static const NamedKey NAMED_KEYS[] = {
    {"up", 0x48E0},    {"down", 0x50E0},  {"left", 0x4BE0},      {"right", 0x4DE0},
    {"space", 0x3920}, {"esc", 0x011B},   {"enter", 0x1C0D},     {"tab", 0x0F09},
    {"backspace", 0x0E08},
};

// Scan codes of the US PC keyboard, by the character typed without and with Shift.
struct ScanRow {
    uint8_t scan;
    char plain;
    char shifted;
};

static const ScanRow SCAN_ROWS[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},
};

uint16_t script_char_key(char c)
{
    for (const ScanRow& row : SCAN_ROWS)
        if (row.plain == c || row.shifted == c)
            return static_cast<uint16_t>(row.scan << 8 | static_cast<uint8_t>(c));
    return 0;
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

static bool parse_number(const std::string& text, int base, uint64_t limit, uint64_t& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    for (char c : text)
        if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(c))
                         : std::isdigit(static_cast<unsigned char>(c))))
            return false;
    value = std::strtoull(text.c_str(), nullptr, base);
    return value <= limit;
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
    if (word == "dump") {
        if (rest.empty()) {
            error = "'dump' needs a file name";
            return -1;
        }
        item = {SCRIPT_DUMP, 0, 0, rest};
        return 1;
    }
    if (rest.empty() && word.size() == 6 && (word.compare(0, 2, "0x") == 0 || word.compare(0, 2, "0X") == 0)
        && parse_number(word.substr(2), 16, 0xFFFF, value)) {
        item = {SCRIPT_KEY, static_cast<uint16_t>(value), 0, ""};
        return 1;
    }
    if (rest.empty() && word.size() == 1 && script_char_key(word[0]) != 0) {
        item = {SCRIPT_KEY, script_char_key(word[0]), 0, ""};
        return 1;
    }
    if (rest.empty())
        for (const NamedKey& named : NAMED_KEYS)
            if (strcasecmp(word.c_str(), named.name) == 0) {
                item = {SCRIPT_KEY, named.key, 0, ""};
                return 1;
            }
    error = "unknown item '" + trimmed(word + " " + rest) + "'";
    return -1;
}

int16_t script_parse_line(const std::string& line, ScriptItem& item, std::string& error)
{
    std::string text = trimmed(without_comment(line));
    if (text.empty())
        return 0;
    size_t space = text.find_first_of(" \t");
    std::string word = text.substr(0, space);
    std::string rest = space == std::string::npos ? "" : trimmed(text.substr(space));
    return parse_word(word, rest, item, error);
}

int16_t script_load(const char* path, std::vector<ScriptItem>& items, std::string& error)
{
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        error = std::string(path) + ": " + std::strerror(errno);
        return 0;
    }
    items.clear();
    std::string line;
    int32_t number = 0;
    int16_t ok = 1;
    for (int c = 0; ok && c != EOF;) {
        line.clear();
        while ((c = std::fgetc(file)) != EOF && c != '\n')
            line.push_back(static_cast<char>(c));
        if (c == EOF && line.empty())
            break;
        ++number;
        ScriptItem item;
        std::string why;
        int16_t parsed = script_parse_line(line, item, why);
        if (parsed < 0) {
            error = std::string(path) + ":" + std::to_string(number) + ": " + why;
            ok = 0;
        } else if (parsed > 0) {
            items.push_back(item);
        }
    }
    if (ok && std::ferror(file)) {
        error = std::string(path) + ": " + std::strerror(errno);
        ok = 0;
    }
    std::fclose(file);
    return ok;
}
