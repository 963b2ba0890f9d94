#include "power.h"

#include "file_save.h"
#include "frontend.h"
#include "machine.h"
#include "open_frontend.h"
#include "record.h"
#include "script_dump.h"
#include "say.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

static std::string dump_path;

void power_set_dump_path(const std::string& path)
{
    dump_path = path;
}

// The one line that says which dump failed and why.
static std::string dump_failure(const char* path)
{
    return std::string("screen dump ") + path + ": " + std::strerror(errno);
}

// A device, a FIFO or /dev/stdout is written into, as cp would.
static int16_t write_screen(const char* path)
{
    const FilePiece piece = {machine_screen(), MACHINE_SCREEN_BYTES};
    return save_file_whole(path, &piece, 1, SAVE_SPECIAL_IN_PLACE);
}

void power_write_screen(const char* path)
{
    std::string why;
    if (!script_dump_write(path, why))
        refuse_run((std::string("screen dump ") + path + ": " + why).c_str());
}

// This runs inside exit(), which must not be called again: a failed dump
// closes the frontend, flushes what is buffered and leaves by _exit, so the
// handlers registered before this one are skipped.
void power_at_end()
{
    int16_t dumped = dump_path.empty() || write_screen(dump_path.c_str());
    std::string failure = dumped ? "" : dump_failure(dump_path.c_str());
    const Frontend* frontend = machine_frontend();
    if (frontend && frontend->close)
        frontend->close();
    if (dumped)
        return;
    say_line(failure.c_str());
    std::fflush(nullptr);
    _exit(STATUS_REFUSED);
}

void machine_power_off(int status)
{
    record_power_off(status);
    std::fflush(stdout);
    std::exit(status);
}

void power_off_if_signalled()
{
    if (machine_signal_pending())
        machine_power_off(0);
}
