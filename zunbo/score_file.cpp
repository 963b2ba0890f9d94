#include "score_file.h"

#include "byte_fields.h"
#include "file_read.h"
#include "file_save.h"

const char SCORE_FILE_NAME[] = "zunbo.scr";

// 1 and the record when the file holds one.
static int16_t read_record(const char* name, int16_t& record)
{
    uint8_t bytes[2];
    size_t got = 0;
    if (!read_file_start(name, bytes, sizeof bytes, got) || got < sizeof bytes)
        return 0;
    record = read_le16(bytes);
    return 1;
}

int16_t read_score_file(const char* name)
{
    int16_t record = 0;
    return read_record(name, record) ? record : 0;
}

// The better record, the file's or the game's.
static void merge_record(const char* name, const void* own, uint8_t* bytes, size_t)
{
    int16_t score = *static_cast<const int16_t*>(own);
    int16_t file_record = 0;
    if (read_record(name, file_record) && file_record > score)
        score = file_record;
    write_le16(bytes, score);
}

// Saved whole, so that a crash or a kill leaves the old record or the new.
// The file is read again as the save is made, after every other game's
// save, so a better record that another game saved meanwhile stays.
int16_t write_score_file(const char* name, int16_t score)
{
    return save_file_merged(name, 2, merge_record, &score);
}
