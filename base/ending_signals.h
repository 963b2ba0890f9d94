// The signals that ask a program to end: the machine switches off on them,
// and a save holds them off until the file is whole.
#pragma once
#include <csignal>

const int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// The same, as a set for sigprocmask and the like.
inline void ending_signal_set(sigset_t& set)
{
    sigemptyset(&set);
    for (int number : ENDING_SIGNALS)
        sigaddset(&set, number);
}
