// The byte files of the games (tile file, score files): little-endian 16-bit
// fields, and saving a file whole.
#pragma once
#include <cstddef>
#include <cstdint>

int16_t read_le16(const uint8_t* bytes);
void write_le16(uint8_t* bytes, int16_t value);

// One run of bytes of a file being saved.
struct FilePiece {
    const void* bytes;
    size_t count;
};

// Writes the pieces one after another as the file name, beside it first and
// then renamed over it, so that a crash or a kill leaves the old file or the
// new one, never a torn one. 1 when every byte reached the file; otherwise 0,
// with any old file as it was and nothing left behind.
int16_t save_file_whole(const char* name, const FilePiece* pieces, int16_t piece_count);
