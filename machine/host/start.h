// The machine's start-up, run by the machine's main before the program's
// own: the key script loaded, the recording begun, the clock, the pair mode,
// the power-on screen and the dump set, the frontend chosen (opened at the
// program's first look at the keyboard), and the switch-off at exit
// registered: the screen dump, then the frontend closed. The game in
// progress is offered, carried on or begun anew (resume.h), with the
// program's arguments.
#pragma once

struct MachineSettings;

// argc and argv are the program's: for the game in progress, and for the
// files its face says they name.
void machine_start(const MachineSettings& settings, int argc, char** argv);
