#include "report.h"

#include "open_frontend.h"
#include "printable.h"
#include "say.h"

#include <string>

void machine_report(const char* line)
{
    say_line(line);
    const Frontend* frontend = machine_frontend();
    if (frontend && frontend->notice)
        frontend->notice(printable_line(line).c_str());
}
