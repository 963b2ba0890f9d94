// A checksum that tells a file from a changed one (FNV-1a), nothing more:
// for the machine's record of its copies and of the files a game in
// progress began with.
#pragma once
#include <cstddef>
#include <cstdint>

const uint64_t CHECKSUM_START = 14695981039346656037ull;

// The checksum of bytes, going on from sum (CHECKSUM_START for a first piece).
uint64_t checksum_add(uint64_t sum, const void* bytes, size_t count);
