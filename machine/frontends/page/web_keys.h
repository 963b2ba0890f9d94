// The page's keys: a key as the page names it (a name of the key scripts,
// like "up" or "esc", or one printable character) to its PC/AT key value, by
// the one table of the key scripts and the window (base/pc_keys.h).
#pragma once
#include <cstdint>

// 0 when the name gives no key.
uint16_t web_key_value(const char* name);
