#include "file_temp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char TEMP_MARK[] = ".save-";
const int NAME_TRIES = 100;
const size_t RANDOM_CHARS = 6;
const char NAME_CHARS[] = "0123456789abcdefghijklmnopqrstuvwxyz";

void random_chars(char* out)
{
    static uint32_t fallback = 0;
    uint8_t bytes[RANDOM_CHARS];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        fallback = fallback * 1103515245u + uint32_t(getpid()) + 12345u;
        for (size_t i = 0; i < RANDOM_CHARS; ++i)
            bytes[i] = uint8_t(fallback >> (i * 4));
    }
    for (size_t i = 0; i < RANDOM_CHARS; ++i)
        out[i] = NAME_CHARS[bytes[i] % (sizeof NAME_CHARS - 1)];
    out[RANDOM_CHARS] = '\0';
}

// "folder/.last.save-" followed by fresh random characters.
int16_t fresh_name(const char* folder, const char* last, char* out)
{
    char tail[RANDOM_CHARS + 1];
    random_chars(tail);
    const char* between = folder[std::strlen(folder) - 1] == '/' ? "" : "/";
    int length = std::snprintf(out, PATH_MAX, "%s%s.%s%s%s", folder, between, last, TEMP_MARK, tail);
    if (length < 0 || length >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return 0;
    }
    return 1;
}

// Held from before the temporary has a name until it is closed.
int16_t lock_temp(int fd)
{
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            return 0;
    return 1;
}

int16_t open_unnamed(const char* folder, TempFile& temp)
{
    temp.fd = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (temp.fd < 0)
        return 0;
    temp.named = 0;
    temp.name[0] = '\0';
    return lock_temp(temp.fd);
}

int16_t open_named(const char* folder, const char* last, TempFile& temp)
{
    for (int tries = 0; tries < NAME_TRIES; ++tries) {
        if (!fresh_name(folder, last, temp.name))
            return 0;
        temp.fd = open(temp.name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (temp.fd < 0) {
            if (errno == EEXIST)
                continue;
            return 0;
        }
        temp.named = 1;
        // A cleaning save may have taken it for a dead one before the lock was on.
        struct stat status;
        if (lock_temp(temp.fd) && fstat(temp.fd, &status) == 0 && status.st_nlink > 0)
            return 1;
        close(temp.fd);
    }
    errno = EEXIST;
    return 0;
}

bool is_temp_of(const char* entry, const char* last)
{
    size_t last_length = std::strlen(last);
    size_t mark_length = sizeof TEMP_MARK - 1;
    if (entry[0] != '.' || std::strncmp(entry + 1, last, last_length) != 0)
        return false;
    const char* mark = entry + 1 + last_length;
    if (std::strncmp(mark, TEMP_MARK, mark_length) != 0)
        return false;
    const char* tail = mark + mark_length;
    return std::strlen(tail) == RANDOM_CHARS && std::strspn(tail, NAME_CHARS) == RANDOM_CHARS;
}

// A regular file that no save holds locked: its save was killed.
void remove_if_dead(int folder_fd, const char* entry)
{
    int fd = openat(folder_fd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
        unlinkat(folder_fd, entry, 0);
    close(fd);
}

bool same_file(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Waits while another save holds the temporary at entry and it keeps its
// name; removes it if it is still there when its save ended or the budget
// ran out.
void wait_out(int folder_fd, const char* entry, int32_t& budget)
{
    int fd = openat(folder_fd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat held, now;
    if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        close(fd);
        return;
    }
    while (budget > 0 && flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (fstatat(folder_fd, entry, &now, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(now, held)) {
            close(fd);  // put in place, or removed by another
            return;
        }
        const timespec pause = {0, TEMP_PAUSE_NS};
        nanosleep(&pause, nullptr);
        --budget;
    }
    if (fstatat(folder_fd, entry, &now, AT_SYMLINK_NOFOLLOW) == 0 && same_file(now, held))
        unlinkat(folder_fd, entry, 0);
    close(fd);
}

}  // namespace

void temp_wait_others(const char* folder, const char* last, const TempFile& mine, int32_t& budget)
{
    DIR* dir = opendir(folder);
    if (!dir)
        return;
    const char* slash = std::strrchr(mine.name, '/');
    const char* my_entry = slash ? slash + 1 : mine.name;
    while (const dirent* entry = readdir(dir))
        if (is_temp_of(entry->d_name, last) && std::strcmp(entry->d_name, my_entry) != 0)
            wait_out(dirfd(dir), entry->d_name, budget);
    closedir(dir);
}

int16_t temp_open(const char* folder, const char* last, int16_t unnamed, TempFile& temp)
{
    if (unnamed && open_unnamed(folder, temp))
        return 1;
    if (unnamed && temp.fd >= 0)
        close(temp.fd);
    return open_named(folder, last, temp);
}

int16_t temp_link(const char* folder, const char* last, TempFile& temp)
{
    if (temp.named)
        return 1;
    char by_fd[64];
    std::snprintf(by_fd, sizeof by_fd, "/proc/self/fd/%d", temp.fd);
    for (int tries = 0; tries < NAME_TRIES; ++tries) {
        if (!fresh_name(folder, last, temp.name))
            return 0;
        // linkat never follows or replaces what is at the new name.
        if (linkat(AT_FDCWD, by_fd, AT_FDCWD, temp.name, AT_SYMLINK_FOLLOW) == 0) {
            temp.named = 1;
            return 1;
        }
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}

void temp_clean(const char* folder, const char* last)
{
    DIR* dir = opendir(folder);
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir))
        if (is_temp_of(entry->d_name, last))
            remove_if_dead(dirfd(dir), entry->d_name);
    closedir(dir);
}

mode_t plain_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
