#include "report.h"

#include "open_frontend.h"

#include <cerrno>
#include <cstdio>

void machine_report(const char* line)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line);
    const Frontend* frontend = machine_frontend();
    if (frontend && frontend->notice)
        frontend->notice(line);
}
