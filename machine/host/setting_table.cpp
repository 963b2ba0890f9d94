/*
 * Expands the settings list into name-and-accepts rows and searches them in order up to the null
 * name. A refusal takes its wording from the row found by exact name, while a name that matches
 * none can be compared with each row by edit distance.
 */
#include "setting_table.h"

#include "printable.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The names and what each accepts, from the one list.
const SettingRow SETTING_ROWS[] = {
#define SETTING(name, value, meaning, unset, takes) {#name, takes},
#include "setting_rows.h"
#undef SETTING
    {nullptr, nullptr},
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
    // One row serves for the whole table: after pass i, row[j] is the distance from the first i
    // letters of one to the first j of other.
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
    // One past the limit, so a distance of 3 gives null; MG_KEY finds MG_KEYS at 1. On a tie the
    // earlier row stays.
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
