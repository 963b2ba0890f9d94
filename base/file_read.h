// Reading a whole file that a user names: only a regular file, opened so
// that a pipe or a device can never make the reader wait, and only up to a
// size, so that memory never grows with what the user hands over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// 1 and the file's bytes; 0 and why, in words, when it cannot be opened, is
// no regular file, or holds more than max_bytes.
int16_t read_whole_file(const char* name, size_t max_bytes, std::vector<uint8_t>& bytes,
                        std::string& why);

// 1, at most count leading bytes (fewer when the file is shorter) and the
// file's size; 0 and why, in words, as read_whole_file says it.
int16_t read_file_head(const char* name, size_t count, std::vector<uint8_t>& bytes, uint64_t& file_bytes,
                       std::string& why);

// 1 and at most count leading bytes (fewer when the file is shorter) of a
// regular file; 0 when the name is missing, no regular file or unreadable.
int16_t read_file_start(const char* name, uint8_t* start, size_t count, size_t& got);

// The file opened to read bytes, for a reader that takes a stream; null when
// the name is missing, no regular file or unreadable.
std::FILE* open_regular_file(const char* name);
