#include "file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opened without waiting (a FIFO with no writer would block), then checked
// to be a regular file before a byte is read.
int open_regular(const char* name, struct stat& info, std::string& why)
{
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
        close(fd);
        return -1;
    }
    return fd;
}

// Reads up to count bytes; fewer only at the end of the file.
bool read_up_to(int fd, uint8_t* bytes, size_t count, size_t& got)
{
    got = 0;
    while (got < count) {
        ssize_t done = read(fd, bytes + got, count - got);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return false;
        if (done == 0)
            break;
        got += static_cast<size_t>(done);
    }
    return true;
}

}  // namespace

int16_t read_whole_file(const char* name, size_t max_bytes, std::vector<uint8_t>& bytes,
                        std::string& why)
{
    struct stat info;
    int fd = open_regular(name, info, why);
    if (fd < 0)
        return 0;
    // Read to the end, never past one byte beyond the limit, whatever size
    // the file claimed when opened (it may grow while being read).
    const size_t CHUNK = 65536;
    size_t expected =
        static_cast<uint64_t>(info.st_size) < max_bytes ? static_cast<size_t>(info.st_size) : max_bytes;
    bytes.clear();
    bytes.reserve(expected + 1);
    bool read_well = true;
    size_t got = CHUNK;
    while (read_well && got > 0 && bytes.size() <= max_bytes) {
        size_t old_size = bytes.size();
        size_t want = std::min(CHUNK, max_bytes + 1 - old_size);
        bytes.resize(old_size + want);
        read_well = read_up_to(fd, bytes.data() + old_size, want, got);
        bytes.resize(old_size + (read_well ? got : 0));
        if (got < want)
            break;
    }
    int saved_errno = errno;
    close(fd);
    if (!read_well) {
        why = std::strerror(saved_errno);
        bytes.clear();
        return 0;
    }
    if (bytes.size() > max_bytes) {
        why = "larger than " + std::to_string(max_bytes) + " bytes";
        bytes.clear();
        return 0;
    }
    return 1;
}

int16_t read_file_head(const char* name, size_t count, std::vector<uint8_t>& bytes, uint64_t& file_bytes,
                       std::string& why)
{
    struct stat info;
    int fd = open_regular(name, info, why);
    if (fd < 0)
        return 0;
    size_t got = 0;
    bytes.resize(count);
    bool read_well = read_up_to(fd, bytes.data(), count, got);
    int saved_errno = errno;
    close(fd);
    bytes.resize(read_well ? got : 0);
    if (!read_well) {
        why = std::strerror(saved_errno);
        return 0;
    }
    // It may have changed since it was opened: never less than was read.
    file_bytes = std::max(uint64_t(info.st_size), uint64_t(got));
    return 1;
}

int16_t read_file_start(const char* name, uint8_t* start, size_t count, size_t& got)
{
    struct stat info;
    std::string why;
    int fd = open_regular(name, info, why);
    if (fd < 0)
        return 0;
    bool read_well = read_up_to(fd, start, count, got);
    close(fd);
    return read_well ? 1 : 0;
}

std::FILE* open_regular_file(const char* name)
{
    struct stat info;
    std::string why;
    int fd = open_regular(name, info, why);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}
