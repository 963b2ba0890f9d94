// What the screen shows when the machine is switched on: blank, or the
// picture MG_SCREEN names, so that a program can take pictures drawn elsewhere.
#pragma once

// Fills screen memory from a 65,536-byte dump or a 640 x 240 PNG; anything
// else stops the program before it starts, with one line and status 2.
void power_on_screen_load(const char* name);
