#include "report.h"

#include "open_frontend.h"
#include "printable.h"

#include <cerrno>
#include <cstdio>
#include <string>

void machine_report(const char* line)
{
    std::string shown = printable_line(line);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, shown.c_str());
    const Frontend* frontend = machine_frontend();
    if (frontend && frontend->notice)
        frontend->notice(shown.c_str());
}
