// The machine's start-up, run by the machine's main before the program's
// own: the key script loaded, the recording begun, the clock, the pair mode,
// the power-on screen and the dump set, the frontend chosen (opened at the
// program's first look at the keyboard).
#pragma once

struct MachineSettings;

void machine_start(const MachineSettings& settings);

// The program's main has returned its status: the screen dump is written and
// the frontend closed (at exit, as on any ending), and the program ends.
[[noreturn]] void machine_switch_off(int status);
