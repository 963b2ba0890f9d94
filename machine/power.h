// Switching the machine off, and the screen dump that goes with it.
#pragma once

// Where the screen memory goes when the program ends (null: nowhere).
void power_set_dump_path(const char* path);

// Writes the screen memory to path whole.
void power_write_screen(const char* path);

// At the program's end, however it ends normally: the dump, then the
// frontend is closed.
void power_at_end();
