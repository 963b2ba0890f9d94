// Every MG_ setting as the documents show it (setting_rows.h), for the test
// that holds their tables to it; no program links it.
#pragma once

struct SettingDoc {
    const char* name;     // "MG_TIME"
    const char* value;    // the value's form as the documents write it: "N"
    const char* meaning;  // what it does
    const char* unset;    // what holds when it is not set
    const char* takes;    // what it accepts
};

// The settings, in the order the documents list them, ended by a null name.
extern const SettingDoc SETTING_DOCS[];
