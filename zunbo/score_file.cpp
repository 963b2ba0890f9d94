#include "score_file.h"

#include <cstdio>

#include "byte_fields.h"
#include "file_save.h"

const char SCORE_FILE_NAME[] = "zunbo.scr";

int16_t read_score_file(const char* name)
{
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return 0;
    uint8_t bytes[2];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (got < sizeof bytes)
        return 0;
    return read_le16(bytes);
}

// Saved whole, so that a crash or a kill leaves the old record or the new.
int16_t write_score_file(const char* name, int16_t score)
{
    uint8_t bytes[2];
    write_le16(bytes, score);
    const FilePiece piece = {bytes, sizeof bytes};
    return save_file_whole(name, &piece, 1);
}
