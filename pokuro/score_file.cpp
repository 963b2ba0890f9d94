#include "score_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

const size_t SCORE_FILE_BYTES = 4;
const char TEMP_SUFFIX[] = ".XXXXXX";
const size_t MAX_NAME_LENGTH = 255;

static int16_t read_le16(const uint8_t* p)
{
    return int16_t(p[0] | p[1] << 8);
}

static void write_le16(uint8_t* p, int16_t value)
{
    p[0] = uint8_t(value & 0xFF);
    p[1] = uint8_t((value >> 8) & 0xFF);
}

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

// The permissions a plainly created file would get.
static mode_t plain_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

static bool write_all(FILE* file, const uint8_t* bytes, size_t count)
{
    return std::fwrite(bytes, 1, count, file) == count && std::fflush(file) == 0 &&
           fsync(fileno(file)) == 0;
}

// Written beside the file and renamed over it, so that a crash or a kill
// leaves the old records or the new, never a torn file.
int16_t write_score_file(const char* name, int16_t best_score, int16_t best_rest)
{
    size_t length = std::strlen(name);
    if (length == 0 || length > MAX_NAME_LENGTH)
        return 0;
    char temp[MAX_NAME_LENGTH + sizeof TEMP_SUFFIX];
    std::memcpy(temp, name, length);
    std::memcpy(temp + length, TEMP_SUFFIX, sizeof TEMP_SUFFIX);
    int fd = mkstemp(temp);
    if (fd < 0)
        return 0;
    FILE* file = fchmod(fd, plain_file_mode()) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        close(fd);
        unlink(temp);
        return 0;
    }
    uint8_t bytes[SCORE_FILE_BYTES];
    write_le16(bytes, best_score);
    write_le16(bytes + 2, best_rest);
    bool written = write_all(file, bytes, sizeof bytes);
    bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temp, name) != 0) {
        unlink(temp);
        return 0;
    }
    return 1;
}
