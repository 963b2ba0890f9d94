// Saving a file whole: every program file (tile file, score files, screen
// dumps, the generated font ROM) goes through here, so a crash or a kill
// leaves the old file or the new one, never a torn one.
#pragma once
#include <cstddef>
#include <cstdint>

// One run of bytes of a file being saved.
struct FilePiece {
    const void* bytes;
    size_t count;
};

// Writes the pieces one after another as the file name, beside it first and
// then renamed over it (the file and its folder synced). 1 when every byte
// reached the file; otherwise 0, with any old file as it was and nothing
// left behind.
int16_t save_file_whole(const char* name, const FilePiece* pieces, int16_t piece_count);
