#include "file_lock.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <ctime>
#include <sys/file.h>
#include <unistd.h>

#include "file_links.h"

const int LOCK_TRIES = 300;
const long LOCK_PAUSE_NS = 10000000;  // 10 ms, so at most 3 s in all

int lock_file_folder(const char* name)
{
    char path[PATH_MAX];
    char folder[PATH_MAX];
    char last[PATH_MAX];
    if (!resolve_file_links(name, path, sizeof path) ||
        !split_file_name(path, folder, last, sizeof folder))
        return -1;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // A save holds it for milliseconds; whatever holds it longer is no save
    // of ours, and the save goes on without it rather than wait for ever.
    for (int tries = 0; tries < LOCK_TRIES; ++tries) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        const timespec pause = {0, LOCK_PAUSE_NS};
        nanosleep(&pause, nullptr);
    }
    close(fd);
    return -1;
}

void unlock_file_folder(int lock)
{
    if (lock >= 0)
        close(lock);  // closing the folder lets the lock go
}
