// The machine's start: settings read and the frontend chosen before the
// program's own code runs; the frontend opened at the first keyboard peek.
#pragma once
#include "frontend.h"
#include "settings.h"

// The settings as read at start.
const MachineSettings& machine_settings();

// The open frontend, opening the chosen one first if need be.
const Frontend* machine_open_frontend();

// The open frontend, or null before the first peek.
const Frontend* machine_frontend();
// Puts a frontend in place as if opened (a unit test's own); null undoes it.
void start_use_frontend(const Frontend* given);

// Whether the open frontend is the headless one, where no key can ever come
// but from a script.
bool machine_headless();
