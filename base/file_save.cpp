#include "file_save.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char TEMP_SUFFIX[] = ".XXXXXX";
const size_t MAX_NAME_LENGTH = 4096;

// The permissions a plainly created file would get.
mode_t plain_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, const uint8_t* bytes, size_t count)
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

bool write_pieces(int fd, const FilePiece* pieces, int16_t piece_count)
{
    for (int16_t i = 0; i < piece_count; ++i)
        if (!write_all(fd, static_cast<const uint8_t*>(pieces[i].bytes), pieces[i].count))
            return false;
    return fsync(fd) == 0;
}

// The rename itself is made lasting too, where the system allows.
void sync_folder(const char* name)
{
    char folder[MAX_NAME_LENGTH + 1];
    std::strcpy(folder, name);
    char* slash = std::strrchr(folder, '/');
    if (slash)
        slash[1] = '\0';
    else
        std::strcpy(folder, ".");
    int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

}  // namespace

int16_t save_file_whole(const char* name, const FilePiece* pieces, int16_t piece_count)
{
    size_t length = std::strlen(name);
    if (length == 0 || length > MAX_NAME_LENGTH)
        return 0;
    // A unique name beside the file, so two programs saving at once never share it.
    char temp[MAX_NAME_LENGTH + sizeof TEMP_SUFFIX];
    std::memcpy(temp, name, length);
    std::memcpy(temp + length, TEMP_SUFFIX, sizeof TEMP_SUFFIX);
    int fd = mkstemp(temp);
    if (fd < 0)
        return 0;
    bool written = fchmod(fd, plain_file_mode()) == 0 && write_pieces(fd, pieces, piece_count);
    written = close(fd) == 0 && written;
    if (!written || std::rename(temp, name) != 0) {
        unlink(temp);
        return 0;
    }
    sync_folder(name);
    return 1;
}
