// The end of a player's run: what the machine and the program's own part
// have to tell the player once the program has finished.
#include "program_end.h"

#include "program_parts.h"
#include "shipped_files.h"

#include <cstdlib>

// A program that brings no parts of its own gets these.
__attribute__((weak)) extern const char* const PROGRAM_SHIPPED_FILES[] = {nullptr};
__attribute__((weak)) void program_explain_end(int) {}

#ifdef __GLIBC__
static void at_program_end(int status, void*)
{
    shipped_files_tell_replaced();
    program_explain_end(status);
}
#endif

void program_end_install()
{
#ifdef __GLIBC__  // the one C library that hands the status on
    on_exit(at_program_end, nullptr);
#endif
}
