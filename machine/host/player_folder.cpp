/*
 * Works from the environment alone: an absolute XDG_DATA_HOME wins, else an absolute HOME. Nothing
 * on disk is looked up or made.
 */
#include "player_folder.h"

#include <cstdlib>

bool player_folder(const std::string& name, std::string& folder, std::string& error)
{
    // Unset, empty and relative values alike fall through to HOME.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') {
        folder = std::string(data_home) + "/" + name;
        return true;
    }
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        error =
            "HOME is not set to a folder, so there is no folder for the records (MG_DATA=DIR names one)";
        return false;
    }
    folder = std::string(home) + "/.local/share/" + name;
    return true;
}
