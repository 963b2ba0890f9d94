#include "signals.h"

#include "ending_signals.h"
#include "frontend.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

static volatile sig_atomic_t signal_caught = 0;
static volatile sig_atomic_t wake_write_fd = -1;  // the self-pipe, once a frontend waits on it
static int wake_read_fd = -1;
static sigset_t mask_before_hold;

static void poke_wake_pipe()
{
    int saved = errno;
    if (wake_write_fd >= 0 && write(wake_write_fd, "", 1) < 0) {
        // full: a byte is already waiting to be read
    }
    errno = saved;
}

static void note_signal(int number)
{
    signal_caught = number;
    poke_wake_pipe();
}

// Without SA_RESTART, so a sleep or a wait the signal falls in returns early.
// A signal the program was started with ignored (nohup, a background job)
// stays ignored.
void signals_install()
{
    struct sigaction action = {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (int number : ENDING_SIGNALS) {
        struct sigaction before = {};
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(number, &action, nullptr);
    }
    // A reader gone is a failed write (EPIPE), said where it is written.
    signal(SIGPIPE, SIG_IGN);
}

static bool ignored(int number)
{
    struct sigaction now = {};
    return sigaction(number, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void signals_hold_off()
{
    sigset_t ending;
    ending_signal_set(ending);
    sigprocmask(SIG_BLOCK, &ending, &mask_before_hold);
}

void signals_let_in()
{
    sigset_t pending;
    sigpending(&pending);
    for (int number : ENDING_SIGNALS) {
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, number);
        const timespec now = {0, 0};
        if (sigismember(&pending, number) == 1 && sigtimedwait(&one, nullptr, &now) == number &&
            !ignored(number))
            signal_caught = number;
    }
    sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

bool machine_signal_pending()
{
    return signal_caught != 0;
}

int machine_signal_fd()
{
    if (wake_read_fd >= 0)
        return wake_read_fd;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    wake_read_fd = ends[0];
    wake_write_fd = ends[1];
    if (signal_caught)
        poke_wake_pipe();  // one came before the pipe was there
    return wake_read_fd;
}
