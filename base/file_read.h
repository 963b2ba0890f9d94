// Opening a game's file for reading: only a regular file is read, and the
// open never waits, so a FIFO or a device under the file's name reads as a
// file that cannot be opened instead of stopping the program.
#pragma once
#include <cstdio>

// The file, opened to read bytes; null when it cannot be opened or is no
// regular file.
std::FILE* open_regular_file(const char* name);
