// The file a game in progress is kept in, as the recorder's whole lines:
// each line goes out with one write, and a thread of its own puts what was
// written on the disk when the recorder's tick asks (record.h), and no
// write of the game's waits for the disk. A file that cannot be written is
// said once and the game goes on unkept.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// Opens the file, made when create, and locks it: a regular file of one
// link that no other copy of the game holds. -1 with why empty when it is
// missing and not to be made, else -1 with why.
int resume_file_open(const std::string& path, bool create, std::string& why);

// Keeps the game carried on in the open, locked file fd from the end of its
// whole lines on (what is after is cut off).
void resume_file_keep(int fd, const std::string& path, off_t whole_end);

// Keeps a new game: its first lines go out with the first line played, so a
// game never played leaves no file; fd is the file opened already, or -1 to
// make it then.
void resume_file_begin(int fd, const std::string& path, const std::vector<std::string>& first_lines);

// Adds a line (without its newline), if the game is kept.
void resume_file_line(const std::string& line);

// What was written goes to the disk now, off the game's thread.
void resume_file_sync();

// The game was left by its own quit: nothing is left to carry on.
void resume_file_remove();
