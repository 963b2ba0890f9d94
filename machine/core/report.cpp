#include "report.h"

#include "open_frontend.h"
#include "printable.h"
#include "say.h"

#include <string>

static std::string waiting;  // the last line said before the frontend opened

void machine_report(const char* line)
{
    say_line(line);
    const Frontend* frontend = machine_frontend();
    if (frontend && frontend->notice)
        frontend->notice(printable_line(line).c_str());
    else if (!frontend)
        waiting = printable_line(line);
}

void report_frontend_opened()
{
    const Frontend* frontend = machine_frontend();
    if (!waiting.empty() && frontend->notice)
        frontend->notice(waiting.c_str());
    waiting.clear();
}
