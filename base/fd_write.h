// Writing every byte to a file descriptor, past short writes and signals.
#pragma once
#include <cstddef>

// True when all count bytes were written; false at the first error.
bool write_all(int fd, const void* bytes, size_t count);
