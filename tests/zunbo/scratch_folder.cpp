/*
 * Hands out a new temporary folder on each call and remembers its path, so that one exit handler
 * can delete them when the program ends.
 */
#include "scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "run_program.h"

static std::vector<std::string> folders;

static void remove_folders()
{
    // With an error_code, a failed removal is reported there instead of thrown; an exception
    // leaving an exit handler would terminate the program.
    std::error_code ignored;
    for (const std::string& folder : folders)
        std::filesystem::remove_all(folder, ignored);
}

std::string scratch_folder()
{
    if (folders.empty())
        std::atexit(remove_folders);
    folders.push_back(make_temp_dir());
    return folders.back();
}
