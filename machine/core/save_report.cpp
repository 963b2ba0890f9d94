#include "save_report.h"

#include "file_save.h"
#include "printable.h"
#include "report.h"

#include <cstring>
#include <string>

static void report_save_failure(const char* name, int error)
{
    std::string line = "score file " + printable(name, SHOWN_TEXT_MAX) + ": " + std::strerror(error);
    machine_report(line.c_str());
}

void save_report_install()
{
    set_save_failure_report(report_save_failure);
}
