// A line the machine says to the player while the program runs (a record
// that could not be saved, a recording that stopped): on standard error,
// and over the picture as a passing notice where the frontend has one.
#pragma once

void machine_report(const char* line);
