#include "fd_write.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

bool write_all(int fd, const void* bytes, size_t count)
{
    const uint8_t* next = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        ssize_t done = write(fd, next, count);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        next += done;
        count -= static_cast<size_t>(done);
    }
    return true;
}
