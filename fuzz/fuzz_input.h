// The fuzzer's bytes as a file that a reader opens by name, kept in memory so
// that a run costs no disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A path that reads back exactly the bytes, as a regular file.
const char* fuzz_input_file(const uint8_t* data, size_t size);

// A path that reads back the bytes through a pipe (the writing end closed, so
// the reader sees their end); at most 64 KiB.
const char* fuzz_input_pipe(const uint8_t* data, size_t size);

// The bytes cut at each NUL: a list of strings, as a command line or the
// values of variables.
std::vector<std::string> fuzz_split(const uint8_t* data, size_t size);
