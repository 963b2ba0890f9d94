#include "pc_keys.h"

#include "numbers.h"

#include <cstdio>
#include <strings.h>

struct NamedKey {
    const char* name;
    uint16_t key;
};

static const NamedKey NAMED_KEYS[] = {
    {"up", PC_KEY_UP},       {"down", PC_KEY_DOWN},   {"left", PC_KEY_LEFT},
    {"right", PC_KEY_RIGHT}, {"space", PC_KEY_SPACE}, {"esc", PC_KEY_ESC},
    {"enter", PC_KEY_ENTER}, {"tab", PC_KEY_TAB},     {"backspace", PC_KEY_BACKSPACE},
};

// Scan codes of the US PC keyboard, by the character typed without and with Shift.
struct ScanRow {
    uint8_t scan;
    char plain;
    char shifted;
};

static const ScanRow SCAN_ROWS[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},
};

uint16_t pc_key_of_name(const char* name)
{
    for (const NamedKey& named : NAMED_KEYS)
        if (strcasecmp(name, named.name) == 0)
            return named.key;
    return 0;
}

const char* pc_key_name(uint16_t key)
{
    for (const NamedKey& named : NAMED_KEYS)
        if (named.key == key)
            return named.name;
    return nullptr;
}

uint16_t pc_key_of_char(char c)
{
    for (const ScanRow& row : SCAN_ROWS)
        if (row.plain == c || row.shifted == c)
            return static_cast<uint16_t>(row.scan << 8 | static_cast<uint8_t>(c));
    return 0;
}

std::string pc_key_item(uint16_t key)
{
    if (const char* name = pc_key_name(key))
        return name;
    char c = static_cast<char>(key & 0xFF);
    if (c != '#' && pc_key_of_char(c) == key)
        return std::string(1, c);
    char raw[8];
    std::snprintf(raw, sizeof raw, "0x%04X", key);
    return raw;
}

bool pc_key_of_item(const std::string& word, uint16_t& key)
{
    uint64_t value = 0;
    if (word.size() == 6 && (word.compare(0, 2, "0x") == 0 || word.compare(0, 2, "0X") == 0) &&
        parse_hex(word.c_str() + 2, 0xFFFF, &value)) {
        key = static_cast<uint16_t>(value);
        return true;
    }
    key = word.size() == 1 ? pc_key_of_char(word[0]) : pc_key_of_name(word.c_str());
    return key != 0;
}
