// The frontend this run uses: chosen at start, opened at the first keyboard
// peek, so a program that stops with an error at start opens no window.
#pragma once
#include "frontend.h"

// Chooses the frontend by MG_DISPLAY (display, or null) and whether a key
// script runs; an unknown name stops the program with one line, status 2.
void frontend_choose(const char* display, bool scripted);

// The chosen frontend, before or after it is open.
const Frontend* frontend_chosen();

// Opens the chosen frontend if it is not open yet: 1 when it has just
// opened, 0 when it already was. A frontend that cannot open ends the
// program (status 2; it has said why).
int16_t frontend_open_once();

// The open frontend, or null before the first peek.
const Frontend* machine_frontend();
// Puts a frontend in place as if opened (a unit test's own); null undoes it.
void frontend_use(const Frontend* given);

// Whether the open frontend is the headless one, where no key can ever come
// but from a script.
bool machine_headless();
