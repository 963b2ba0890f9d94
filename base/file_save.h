// Saving a file whole: every program file (tile file, score files, screen
// dumps, the generated font ROM) goes through here, so a crash or a kill
// leaves the old file or the new one, never a torn one, and no file the
// program did not make is replaced.
#pragma once
#include <cstddef>
#include <cstdint>

// One run of bytes of a file being saved.
struct FilePiece {
    const void* bytes;
    size_t count;
};

// How a save treats a name that holds something other than a regular file.
enum SaveSpecial : uint16_t {
    SAVE_REGULAR_ONLY = 0,     // refuse it and leave it as it is
    SAVE_SPECIAL_IN_PLACE = 1, // write into it (a device, a FIFO, /dev/stdout), as cp would
};

// Writes the pieces one after another as the file name. A link is followed
// and stays a link; a missing or regular file gets a temporary beside it
// that is renamed over it (file and folder synced), keeping the old file's
// permissions; a file with several hard links, or one whose folder refuses
// a temporary, is written in place by one call and synced. Temporaries that
// killed saves left beside the file are removed. 1 when every byte reached
// the file; otherwise 0 with errno telling why, and any old file as it was.
int16_t save_file_whole(const char* name, const FilePiece* pieces, int16_t piece_count,
                        uint16_t special = SAVE_REGULAR_ONLY);
