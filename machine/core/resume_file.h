// The file a game in progress is kept in, as the recorder's whole lines:
// each line goes out with one write, and a thread of its own puts what was
// written on the disk twice a second, so a power cut loses at most the last
// second and no write of the game's waits for the disk. A file that cannot
// be written is said once and the game goes on unkept.
#pragma once
#include <string>
#include <sys/types.h>

// Keeps the game in the open, locked file fd from its byte whole_end on
// (what is after is cut off): 0 for a new game, the end of its whole lines
// for a game carried on.
void resume_file_keep(int fd, const std::string& path, off_t whole_end);

// Adds a line (without its newline), if the game is kept.
void resume_file_line(const std::string& line);

// The game was left by its own quit: nothing is left to carry on.
void resume_file_remove();
