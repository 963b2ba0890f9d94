// The end of a player's run in the game's own folder, away from where it was
// started, which the player does not see.
#pragma once

// Says which shipped copies the run saved over and lets the program explain
// a failed start, from its status.
void program_end(int status);
