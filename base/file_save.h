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
    SAVE_REGULAR_ONLY = 0,      // refuse it and leave it as it is
    SAVE_SPECIAL_IN_PLACE = 1,  // write into it (a device, a FIFO, /dev/stdout), as cp would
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

// Makes the count bytes of a save from what the file holds now (read by
// its name) and the program's own (own).
typedef void (*SaveMaker)(const char* name, const void* own, uint8_t* bytes, size_t count);

const size_t SAVE_MERGED_MAX_BYTES = 64;

// Saves a small regular file that several programs save at once, each
// adding its own to what the file holds (the records files), as
// save_file_whole does but for these. Saves take turns under the folder's
// lock; each shows its temporary at once and makes its bytes only once no
// other save's temporary is left. A save that could not have the lock in 3 s
// (its holder stalled or stopped) takes the others' temporaries away at
// once, and the lock's holder does so after 3 s of waiting, so that a
// stalled save finds its rename refused and makes its bytes again from the
// newer file. A full disk writes the bytes in place. No save waits for ever,
// and none puts bytes made from an older file over a newer one. 1 when
// saved; 0 with errno set, and the report told.
int16_t save_file_merged(const char* name, size_t count, SaveMaker make, const void* own);

// Told the name and the errno of each merged save that failed (the machine
// says it to the player); unset, or given null, nothing is told.
void set_save_failure_report(void (*report)(const char* name, int error));
