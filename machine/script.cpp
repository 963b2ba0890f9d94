#include "script.h"

#include "numbers.h"
#include "pc_keys.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    if (rest.empty() && word.size() == 6 && (word.compare(0, 2, "0x") == 0 || word.compare(0, 2, "0X") == 0)
        && parse_number(word.substr(2), 16, 0xFFFF, value)) {
        item = {SCRIPT_KEY, static_cast<uint16_t>(value), 0, ""};
        return 1;
    }
    if (rest.empty() && word.size() == 1 && pc_key_of_char(word[0]) != 0) {
        item = {SCRIPT_KEY, pc_key_of_char(word[0]), 0, ""};
        return 1;
    }
    if (rest.empty() && pc_key_of_name(word.c_str()) != 0) {
        item = {SCRIPT_KEY, pc_key_of_name(word.c_str()), 0, ""};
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
