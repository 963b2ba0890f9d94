/*
 * Prints one escaped line to standard error; a refusal prints its reason so, then exits.
 */
#include "say.h"

#include "power.h"
#include "printable.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

void say_line(const char* line)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, printable_line(line).c_str());
}

void refuse_run(const char* why)
{
    say_line(why);
    std::exit(STATUS_REFUSED);
}
