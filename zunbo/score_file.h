// The score file: the record as 2 bytes, little-endian two's complement.
#pragma once
#include <cstdint>

extern const char SCORE_FILE_NAME[];

// The record in the file; 0 when there is none, it holds under 2 bytes or
// it is no regular file.
int16_t read_score_file(const char* name);

// Writes beside the file and renames over it, so it is never left empty or
// torn; a better record already in the file stays. 1 on success, 0 when the
// old file stays as it was.
int16_t write_score_file(const char* name, int16_t score);
