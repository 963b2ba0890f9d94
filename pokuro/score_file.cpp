#include "score_file.h"

#include <cstdio>

#include "byte_fields.h"
#include "file_save.h"

const size_t SCORE_FILE_BYTES = 4;

void read_score_file(const char* name, int16_t& best_score, int16_t& best_rest)
{
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return;
    uint8_t bytes[SCORE_FILE_BYTES];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (got >= 2)
        best_score = read_le16(bytes);
    if (got >= 4)
        best_rest = read_le16(bytes + 2);
}

// Saved whole, so that a crash or a kill leaves the old records or the new.
int16_t write_score_file(const char* name, int16_t best_score, int16_t best_rest)
{
    uint8_t bytes[SCORE_FILE_BYTES];
    write_le16(bytes, best_score);
    write_le16(bytes + 2, best_rest);
    const FilePiece piece = {bytes, sizeof bytes};
    return save_file_whole(name, &piece, 1);
}
