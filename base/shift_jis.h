// Shift-JIS as the handheld's firmware reads it: which bytes start a
// two-byte character. The games' text and the machine's overlay both go by it.
#pragma once
#include <cstdint>

inline bool shift_jis_lead_byte(uint8_t c)
{
    return (c >= 0x80 && c <= 0x9F) || c >= 0xE0;
}
