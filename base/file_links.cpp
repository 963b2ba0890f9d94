#include "file_links.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// As many links as the kernel follows in one lookup before it calls it a loop.
const int MAX_LINKS = 40;

// A link in a sticky folder that anyone may write to is followed only when
// its owner is the follower or the folder's owner, as the kernel's
// protected_symlinks rule has it, since these links are followed by hand
// and the kernel's own check never sees them: another user cannot plant one
// that turns a save into a write to the player's own file.
static int16_t may_follow(const char* link, const struct stat& status)
{
    char folder[PATH_MAX];
    char last[PATH_MAX];
    struct stat shared;
    if (!split_file_name(link, folder, last, sizeof folder) || stat(folder, &shared) != 0)
        return 0;
    bool sticky_shared = (shared.st_mode & S_ISVTX) && (shared.st_mode & S_IWOTH);
    if (!sticky_shared || status.st_uid == geteuid() || status.st_uid == shared.st_uid)
        return 1;
    errno = EACCES;
    return 0;
}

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
        if (!may_follow(out, status) || !follow_one(out, size))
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
