// Whole numbers written out in settings, key scripts and tool arguments:
// digits only (no sign, no spaces), at most a limit.
#pragma once
#include <cstdint>

// 1 and the value when text is 1 to 20 decimal digits worth at most limit.
int16_t parse_decimal(const char* text, uint64_t limit, uint64_t* value);

// 1 and the value when text is 1 to 16 hexadecimal digits worth at most limit.
int16_t parse_hex(const char* text, uint64_t limit, uint64_t* value);
