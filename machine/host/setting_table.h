// Every MG_ setting in one table: its name, the value it takes as the
// documents write it, what it means, what holds without it, and what it
// accepts. The refusals and the warnings read it, and the documents'
// tables of settings are its rendering (a test holds them to it).
#pragma once
#include <string>

struct SettingRow {
    const char* name;     // "MG_TIME"
    const char* value;    // the value's form as the documents write it: "N"
    const char* meaning;  // what it does
    const char* unset;    // what holds when it is not set
    const char* takes;    // what it accepts; a refusal says "not" and this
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
