// The recording's target, written so that it never holds the program up: a
// pipe, FIFO or terminal is written without blocking, with the whole lines
// its reader has not yet taken held here up to a bound. A recording that
// cannot go on (a full disk, a reader gone or stalled, the file removed) is
// said once and stops; what it holds is whole lines.
#pragma once
#include <string>

// Opens path for the recording; false with why when it cannot be made.
bool record_out_open(const char* path, std::string& why);

// Adds a line (without its newline) to the recording, if it is still going.
void record_out_line(const std::string& line);

// Gives the reader what it can take now, then closes; run at the end.
void record_out_end();
