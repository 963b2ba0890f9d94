#include "score_file.h"

#include "byte_fields.h"
#include "file_read.h"
#include "file_save.h"

const size_t SCORE_FILE_BYTES = 4;
// What a record that the file does not hold loses every comparison to.
const int16_t NO_SCORE = INT16_MIN;
const int16_t NO_REST = INT16_MAX;

void read_score_file(const char* name, int16_t& best_score, int16_t& best_rest)
{
    uint8_t bytes[SCORE_FILE_BYTES];
    size_t got = 0;
    if (!read_file_start(name, bytes, sizeof bytes, got))
        return;
    if (got >= 2)
        best_score = read_le16(bytes);
    if (got >= 4)
        best_rest = read_le16(bytes + 2);
}

struct Records {
    int16_t score;
    int16_t rest;
};

// The better of each record, the file's or the game's.
static void merge_records(const char* name, const void* own, uint8_t* bytes, size_t)
{
    const Records& game = *static_cast<const Records*>(own);
    int16_t file_score = NO_SCORE;
    int16_t file_rest = NO_REST;
    read_score_file(name, file_score, file_rest);
    write_le16(bytes, file_score > game.score ? file_score : game.score);
    write_le16(bytes + 2, file_rest < game.rest ? file_rest : game.rest);
}

// Saved whole, so that a crash or a kill leaves the old records or the new.
// Another game in the same folder may have saved better records since this
// one read them: the file is read again as the save is made, after every
// other game's save, so no record in it ever goes down.
int16_t write_score_file(const char* name, int16_t best_score, int16_t best_rest)
{
    const Records game = {best_score, best_rest};
    return save_file_merged(name, SCORE_FILE_BYTES, merge_records, &game);
}
