/*
 * Expands each row of the settings list into all five strings.
 */
#include "setting_docs.h"

const SettingDoc SETTING_DOCS[] = {
#define SETTING(name, value, meaning, unset, takes) {#name, value, meaning, unset, takes},
#include "setting_rows.h"
#undef SETTING
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
