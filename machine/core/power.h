// Switching the machine off, and the screen dump that goes with it.
#pragma once
#include <string>

// The machine's own ending statuses; every other comes from the program.
const int STATUS_REFUSED = 2;       // a setting, a key script, a dump or the frontend refused the run
const int STATUS_KEYS_RAN_OUT = 3;  // the key script is used up, or no key can ever come

// Where the screen memory goes when the program ends (empty: nowhere).
void power_set_dump_path(const std::string& path);

// A key script's dump: the screen memory written whole to path, a file this
// run makes (script_dump.h). One that fails or is refused at run time ends
// the run as a bad setting does: one line naming the file and why, status 2.
void power_write_screen(const char* path);

// At the program's end, however it ends normally: the dump, then the
// frontend is closed; a failed dump then ends the run with status 2.
void power_at_end();

// Switches the machine off (status 0) when a signal has asked the program
// to end; looked at in every keyboard peek, read and wait.
void power_off_if_signalled();
