// Runs a program under strace, for the tests that inject faults into its
// system calls or stop it at one.
#pragma once
#include "run_program.h"

#include <string>
#include <vector>

extern const char STRACE[];

// Whether strace can trace here (not in a container that refuses ptrace).
bool strace_works();

// The request made to run its program, with its arguments, under
// `strace -f -qq` with the given options (an output file, faults to inject),
// LeakSanitizer off: it cannot work under ptrace, and the other tests check
// for leaks. Its keys, folder and variables stay as they are.
void run_under_strace(RunRequest& request, const std::vector<std::string>& options);
