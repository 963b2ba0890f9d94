#include "signals.h"

#include "ending_signals.h"
#include "frontend.h"

#include <csignal>

static volatile sig_atomic_t signal_caught = 0;

static void note_signal(int number)
{
    signal_caught = number;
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
}

bool machine_signal_pending()
{
    return signal_caught != 0;
}

void signals_act()
{
    if (signal_caught)
        machine_power_off(0);
}
