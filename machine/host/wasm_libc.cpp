// What the wasm C library declares but leaves out, in terms of what it has.
#include <cstddef>
#include <cstdint>
#include <poll.h>
#include <unistd.h>
#include <sys/random.h>

// getentropy gives at most 256 bytes a call; it never blocks, so the flags
// change nothing.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/)
{
    const size_t MOST = 256;
    uint8_t* at = static_cast<uint8_t*>(buffer);
    for (size_t done = 0; done < length;) {
        size_t part = length - done < MOST ? length - done : MOST;
        if (getentropy(at + done, part) != 0)
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += part;
    }
    return static_cast<ssize_t>(length);
}

// No signal ever comes to a wasm program, so the mask changes nothing.
extern "C" int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout,
                     const sigset_t* /*mask*/)
{
    int ms = timeout ? int(timeout->tv_sec * 1000 + timeout->tv_nsec / 1000000) : -1;
    return poll(fds, count, ms);
}
