// A line the machine says to the player while the program runs (a record
// that could not be saved, a recording that stopped, a game left unfinished
// that cannot be carried on): on standard error, and over the picture as a
// passing notice where the frontend has one; one said before the frontend
// opened shows once it has.
#pragma once

void machine_report(const char* line);

// The frontend has just opened: the line said before, if any, is shown.
void report_frontend_opened();
