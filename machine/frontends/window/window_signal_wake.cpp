// A signal to switch off wakes the window's event wait at once: a handler may
// not push an SDL event, so a thread waits on the machine's signal pipe and
// pushes one for it. The paused window then sleeps until an event or a signal.
#include "window.h"
#include "frontend.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

static SDL_Thread* waker = nullptr;  // kept, so the thread lives as long as the program
static Uint32 wake_event = 0;

static int wake_on_signal(void* data)
{
    int fd = *static_cast<int*>(data);
    for (;;) {
        pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (ready.revents & (POLLERR | POLLHUP | POLLNVAL))
            return 0;
        char taken[16];
        while (read(fd, taken, sizeof taken) > 0) {
        }
        SDL_Event event = {};
        event.type = wake_event;
        SDL_PushEvent(&event);
    }
}

bool window_signal_wake_start()
{
    static int fd = -1;
    if (waker)
        return true;
    fd = machine_signal_fd();
    wake_event = SDL_RegisterEvents(1);
    if (fd < 0 || wake_event == static_cast<Uint32>(-1))
        return false;
    waker = SDL_CreateThread(wake_on_signal, "signal wake", &fd);
    return waker != nullptr;
}
