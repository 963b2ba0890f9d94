// The folder a game runs in. The games open their files by bare name in the
// current folder; the machine makes that folder the right one before the
// game starts.
#pragma once
#include <string>

// MG_DATA=DIR runs the game in DIR, MG_DATA=. in the folder it was started
// in. Without the setting an installed game runs in the player's own folder
// ($XDG_DATA_HOME/NAME or ~/.local/share/NAME) and a game run from its build
// folder stays where it was started. A folder that is chosen is made when
// missing and given the files that ship with the program that it lacks
// (shipped_files.h). Relative paths in
// MG_KEYS, MG_SCREEN, MG_SCREEN_DUMP and MG_RECORD keep meaning the folder
// the game was started in.
// False, with one line in error, when the folder cannot be had.
bool enter_data_folder(std::string& error);
