// The end of a player's run: what is told once the program has finished.
#pragma once

// Has the machine, as the program ends, say which shipped copies the run
// replaced and let the program explain a failed start.
void program_end_install();
