// Switching the machine off, and the screen dump that goes with it.
#pragma once

// Where the screen memory goes when the program ends (null: nowhere).
void power_set_dump_path(const char* path);

// Writes the screen memory to path whole; a dump that fails is refused as
// a bad setting is: one line naming the file and why, status 2.
void power_write_screen(const char* path);

// At the program's end, however it ends normally: the dump, then the
// frontend is closed; a failed dump then ends the run with status 2.
void power_at_end();
