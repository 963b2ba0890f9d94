#include "file_links.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// As many links as the kernel follows in one lookup before it calls it a loop.
const int MAX_LINKS = 40;

// A relative link is read from the folder the link lies in.
static int16_t follow_one(char* out, size_t size)
{
    char target[PATH_MAX];
    ssize_t got = readlink(out, target, sizeof target - 1);
    if (got < 0)
        return 0;
    target[got] = '\0';
    const char* slash = std::strrchr(out, '/');
    size_t keep = (target[0] == '/' || !slash) ? 0 : size_t(slash - out) + 1;
    if (keep + size_t(got) >= size) {
        errno = ENAMETOOLONG;
        return 0;
    }
    std::memcpy(out + keep, target, size_t(got) + 1);
    return 1;
}

int16_t resolve_file_links(const char* name, char* out, size_t size)
{
    if (std::strlen(name) >= size) {
        errno = ENAMETOOLONG;
        return 0;
    }
    std::strcpy(out, name);
    for (int links = 0; links <= MAX_LINKS; ++links) {
        struct stat status;
        if (lstat(out, &status) != 0)
            return errno == ENOENT ? 1 : 0;
        if (!S_ISLNK(status.st_mode))
            return 1;
        if (!follow_one(out, size))
            return 0;
    }
    errno = ELOOP;
    return 0;
}

int16_t split_file_name(const char* name, char* folder, char* last, size_t size)
{
    const char* slash = std::strrchr(name, '/');
    size_t folder_length = slash ? size_t(slash - name) + 1 : 1;
    const char* rest = slash ? slash + 1 : name;
    if (folder_length >= size || std::strlen(rest) >= size) {
        errno = ENAMETOOLONG;
        return 0;
    }
    if (slash) {
        std::memcpy(folder, name, folder_length);
        folder[folder_length] = '\0';
    } else {
        std::strcpy(folder, ".");
    }
    std::strcpy(last, rest);
    return 1;
}
