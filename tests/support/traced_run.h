// Runs a program under strace, for the tests that inject faults into its
// system calls or stop it at one.
#pragma once
#include "run_program.h"

#include <string>
#include <vector>

extern const char STRACE[];

// Whether strace can trace here (not in a container that refuses ptrace).
bool strace_works();

// A request running program under `strace -f -qq` with the given options
// before it (an output file, faults to inject), LeakSanitizer off: it
// cannot work under ptrace, and the other tests check for leaks.
RunRequest traced_request(const std::string& program, const std::vector<std::string>& options);
