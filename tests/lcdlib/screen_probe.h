// Reading pixels and bytes back from screen memory in the tests.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "machine.h"

struct Pixel {
    int16_t x;
    int16_t y;
    bool operator==(const Pixel& o) const
    {
        return x == o.x && y == o.y;
    }
    bool operator<(const Pixel& o) const
    {
        return y != o.y ? y < o.y : x < o.x;
    }
};

// Shade of pixel (x, y) for 0 <= x < 1024, 0 <= y < 256.
inline int16_t shade_at(int32_t x, int32_t y)
{
    return (machine_screen()[y * 256 + x / 4] >> (2 * (x % 4))) & 3;
}

// Every pixel of the shown screen whose shade is not 0, top row first.
inline std::vector<Pixel> inked_pixels()
{
    std::vector<Pixel> found;
    for (int16_t y = 0; y < 240; ++y)
        for (int16_t x = 0; x < 640; ++x)
            if (shade_at(x, y) != 0)
                found.push_back({x, y});
    return found;
}

inline std::vector<uint8_t> screen_copy()
{
    const uint8_t* s = machine_screen();
    return std::vector<uint8_t>(s, s + MACHINE_SCREEN_BYTES);
}

// Offsets of the bytes that differ from an earlier copy.
inline std::vector<int32_t> changed_bytes(const std::vector<uint8_t>& before)
{
    std::vector<int32_t> changed;
    const uint8_t* s = machine_screen();
    for (int32_t i = 0; i < MACHINE_SCREEN_BYTES; ++i)
        if (s[i] != before[i])
            changed.push_back(i);
    return changed;
}

// Fills the whole memory with a byte pattern that differs from byte to byte.
inline void scramble_screen()
{
    uint8_t* s = machine_screen();
    uint32_t seed = 12345;
    for (int32_t i = 0; i < MACHINE_SCREEN_BYTES; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = static_cast<uint8_t>(seed >> 16);
    }
}
