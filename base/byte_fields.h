// Little-endian 16-bit fields of the games' byte files.
#pragma once
#include <cstdint>

inline int16_t read_le16(const uint8_t* bytes)
{
    return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

inline void write_le16(uint8_t* bytes, int16_t value)
{
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
