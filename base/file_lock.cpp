#include "file_lock.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "file_links.h"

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
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

void unlock_file_folder(int lock)
{
    if (lock >= 0)
        close(lock);  // closing the folder lets the lock go
}
