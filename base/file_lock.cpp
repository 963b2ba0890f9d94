#include "file_lock.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <ctime>
#include <sys/file.h>
#include <unistd.h>

#include "file_links.h"

const long LOCK_PAUSE_NS = 10000000;  // 10 ms between tries
const int64_t LOCK_WAIT_NS =
    3000000000;  // 3 s in all, by the clock: a loaded machine's late wake-ups add none

static int64_t monotonic_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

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
    for (int64_t give_up = monotonic_ns() + LOCK_WAIT_NS; monotonic_ns() < give_up;) {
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
