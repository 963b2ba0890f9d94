// The records file: best score then fewest tiles left, each a 16-bit
// little-endian number, 4 bytes in all.
#pragma once
#include <cstdint>

// Takes each whole field the file holds; a missing field keeps its value.
// A file that is no regular file reads as one that cannot be opened.
void read_score_file(const char* name, int16_t& best_score, int16_t& best_rest);
// 1 when the file now holds both records, or better ones another game saved.
int16_t write_score_file(const char* name, int16_t best_score, int16_t best_rest);
