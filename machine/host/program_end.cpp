// The end of a player's run in the game's own folder: what the machine and
// the program's own part have to tell the player once the program's main
// has returned.
#include "program_end.h"

#include "program_parts.h"
#include "shipped_files.h"

// A program that brings no parts of its own gets these.
__attribute__((weak)) extern const char* const PROGRAM_SHIPPED_FILES[] = {nullptr};
__attribute__((weak)) void program_explain_end(int)
{
}

void program_end(int status)
{
    shipped_files_tell_replaced();
    program_explain_end(status);
}
