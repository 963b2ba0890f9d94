// The machine's own lines on standard error: each one line, prefixed by the
// program's name, with its control bytes shown escaped.
#pragma once

// Says one line.
void say_line(const char* line);

// Refuses the run, at start or while the program runs (a bad setting, key
// script or power-on screen; a dump or a recording that cannot be made):
// says why on one line and ends the program with status 2.
[[noreturn]] void refuse_run(const char* why);
