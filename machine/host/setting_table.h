// Every MG_ setting as the programs know it (setting_rows.h): its name and
// what it accepts. The refusals and the warnings read it; the documents'
// tables of settings are the whole list's rendering (setting_docs.h).
#pragma once
#include <string>

struct SettingRow {
    const char* name;   // "MG_TIME"
    const char* takes;  // what it accepts; a refusal says "not" and this
};

// The settings, in the order the documents list them, ended by a null name.
extern const SettingRow SETTING_ROWS[];

// The row of the setting named, or null.
const SettingRow* setting_row(const char* name);

// The one line that refuses text as the named setting: NAME=TEXT: not TAKES.
std::string setting_refusal(const char* name, const char* text);

// The setting whose name is nearest a name that is none (a letter or two
// off, as a typo is), or null.
const SettingRow* setting_nearest(const std::string& name);
