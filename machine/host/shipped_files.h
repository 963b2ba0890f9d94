// The files that ship with a program, given to the game's folder, and the
// copies there that the machine made, remembered so that they can be told
// from the player's own.
#pragma once
#include <string>

// Copies each of names (ended by a null) that the folder from has and the
// game's folder lacks, whole under its name or not at all, and remembers the
// copy. A remembered copy still as the machine made it is brought up to date
// when the shipped file changed; the player's own files, and anything else
// under such a name, stay as they are. Games started at once take turns on
// the folder's lock. Temporaries that killed copies left are removed first.
// The files that could not be given (a full disk, a folder made read-only)
// are said on one line on standard error, and the game starts all the same.
void give_shipped_files(const char* const* names, const std::string& from, const std::string& folder);

// One line on standard error for each remembered copy that no longer holds
// what the machine put there (the run saved over it): how to get the shipped
// file back.
void shipped_files_tell_replaced();
