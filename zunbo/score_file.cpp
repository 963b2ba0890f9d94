#include "score_file.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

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
    return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

static bool write_all(int fd, const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        ssize_t done = write(fd, bytes, count);
        if (done <= 0)
            return false;
        bytes += done;
        count -= static_cast<size_t>(done);
    }
    return true;
}

// The folder entry of the rename is made lasting too, where the system allows.
static void sync_folder(const std::string& name)
{
    size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

int16_t write_score_file(const char* name, int16_t score)
{
    std::string temp = std::string(name) + ".tmp";
    uint8_t bytes[2] = {static_cast<uint8_t>(score & 0xFF),
                        static_cast<uint8_t>((score >> 8) & 0xFF)};
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return 0;
    bool written = write_all(fd, bytes, sizeof bytes) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || std::rename(temp.c_str(), name) != 0) {
        std::remove(temp.c_str());
        return 0;
    }
    sync_folder(name);
    return 1;
}
