#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

static std::string fd_path(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

const char* fuzz_input_file(const uint8_t* data, size_t size)
{
    static int fd = memfd_create("fuzz_input", 0);
    static std::string path = fd_path(fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    return path.c_str();
}

// The reading end stays open until the next call, so the path stays good.
const char* fuzz_input_pipe(const uint8_t* data, size_t size)
{
    static int read_end = -1;
    static std::string path;
    if (read_end >= 0)
        close(read_end);
    int ends[2];
    if (size > 65536 || pipe(ends) != 0)
        std::abort();
    fcntl(ends[1], F_SETPIPE_SZ, 65536);
    if (size > 0 && write(ends[1], data, size) != static_cast<ssize_t>(size))
        std::abort();
    close(ends[1]);
    read_end = ends[0];
    path = fd_path(read_end);
    return path.c_str();
}

std::vector<std::string> fuzz_split(const uint8_t* data, size_t size)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    return parts;
}
