// The signals that ask a program to end: the machine switches off on them,
// and a save holds them off until the file is whole.
#pragma once
#include <csignal>

const int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
