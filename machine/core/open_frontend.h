// The frontend this run uses: chosen at start, opened at the first keyboard
// peek, so a program that stops with an error at start opens no window.
#pragma once
#include "frontend.h"

// The frontend to open at the next keyboard peek, and the settings its open
// is given (null for a frontend that opens with none: one with an open that
// is given none refuses the run at its open, status 2). Until one is chosen
// it is the headless one.
void frontend_choose(const Frontend* frontend, const MachineSettings* settings);

// The chosen frontend, before or after it is open.
const Frontend* frontend_chosen();

// Opens the chosen frontend if it is not open yet: 1 when it has just
// opened, 0 when it already was. A frontend that cannot open ends the
// program (status 2; it has said why).
int16_t frontend_open_once();

// The open frontend, or null before the first peek.
const Frontend* machine_frontend();

// Whether the open frontend is the headless one, where no key can ever come
// but from a script.
bool frontend_is_headless();
