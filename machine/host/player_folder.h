// The player's own folder for a game, where an installed game runs: the one
// rule, which ./play asks for through the player-folder tool.
#pragma once
#include <string>

// $XDG_DATA_HOME/NAME, or ~/.local/share/NAME (a relative XDG_DATA_HOME is
// not to be used). False, with one line in error, when HOME is no folder.
bool player_folder(const std::string& name, std::string& folder, std::string& error);
