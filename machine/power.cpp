#include "power.h"

#include "file_save.h"
#include "frontend.h"
#include "machine.h"
#include "record.h"
#include "open_frontend.h"

#include <cstdio>
#include <cstdlib>

static const char* dump_path = nullptr;

void power_set_dump_path(const char* path)
{
    dump_path = path;
}

void power_write_screen(const char* path)
{
    const FilePiece piece = {machine_screen(), MACHINE_SCREEN_BYTES};
    save_file_whole(path, &piece, 1);
}

void power_at_end()
{
    if (dump_path)
        power_write_screen(dump_path);
    const Frontend* frontend = machine_frontend();
    if (frontend && frontend->close)
        frontend->close();
}

void machine_power_off(int status)
{
    record_power_off(status);
    std::fflush(stdout);
    std::exit(status);
}
