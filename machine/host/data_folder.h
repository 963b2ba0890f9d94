// The folder a game runs in. The games open their files by bare name in the
// current folder; the machine makes that folder the right one before the
// game starts.
#pragma once
#include <string>

// The folder from MG_DATA (setting, as given, or empty): DIR runs the game in
// DIR, "." in the folder it was started in. Without the setting an installed
// game runs in the player's own folder ($XDG_DATA_HOME/NAME or
// ~/.local/share/NAME) and a game run from its build folder stays where it
// was started. folder is left empty to stay; false, with one line in error,
// when there is no folder to be had.
bool data_folder_choose(const std::string& setting, std::string& folder, std::string& error);

// Makes the chosen folder when missing, gives it the files that ship with the
// program that it lacks (shipped_files.h) and enters it (an empty folder:
// stays). False, with one line in error, when the folder cannot be had.
bool data_folder_enter(const std::string& folder, std::string& error);
