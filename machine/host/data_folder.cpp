// Choosing, making and entering the folder a game runs in, and giving it the
// files that ship with the program (shipped_files.cpp).
#include "data_folder.h"

#include "player_folder.h"
#include "printable.h"
#include "program_parts.h"
#include "shipped_files.h"
#include "signals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef SHIPPED_DATA_FROM_BIN
#define SHIPPED_DATA_FROM_BIN "../share/handheld-puzzles"
#endif

const mode_t FOLDER_MODE = 0700;  // the player's own data, as XDG asks

// Where the program is and what it is called, from the executable itself so
// that neither a link nor argv[0] can mislead it.
struct ProgramPlace {
    std::string folder;
    std::string name;
};

static bool is_folder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

static std::string why(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

static ProgramPlace program_place()
{
    ProgramPlace place = {"", program_invocation_short_name};
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return place;
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return place;
    place.folder = slash == 0 ? "/" : path.substr(0, slash);
    place.name = path.substr(slash + 1);
    return place;
}

// An installed program finds its package's data folder at the same place
// relative to itself under any prefix; a built one has none.
static std::string installed_data(const ProgramPlace& place)
{
    if (place.folder.empty())
        return "";
    std::string data = place.folder + "/" + SHIPPED_DATA_FROM_BIN;
    return is_folder(data) ? data : "";
}

// Makes every missing folder on the path; whatever stands there already
// must be a folder (or a link to one), never anything else.
static bool make_folders(const std::string& path, std::string& error)
{
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (!part.empty() && mkdir(part.c_str(), FOLDER_MODE) != 0 && errno != EEXIST) {
            error = why("cannot make the folder", part);
            return false;
        }
        if (!part.empty() && !is_folder(part)) {
            error = part + " is not a folder";
            return false;
        }
        if (end == std::string::npos)
            return true;
    }
}

// A folder whose name the system would refuse part way down is refused
// whole, before any of it is made.
static bool name_fits(const std::string& folder)
{
    if (folder.size() >= PATH_MAX)
        return false;
    for (size_t start = 0, end; start <= folder.size(); start = end + 1) {
        end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        if (end - start > NAME_MAX)
            return false;
    }
    return true;
}

bool data_folder_choose(const std::string& setting, std::string& folder, std::string& error)
{
    ProgramPlace place = program_place();
    folder.clear();
    if (!setting.empty())
        folder = setting;
    else if (installed_data(place).empty())
        return true;  // a build run stays in the folder it was started in
    else if (!player_folder(place.name, folder, error))
        return false;
    if (folder == ".")
        folder.clear();
    if (!name_fits(folder)) {
        error = "MG_DATA=" + printable(folder, SHOWN_TEXT_MAX) + ": too long a name for a folder";
        return false;
    }
    return true;
}

bool data_folder_enter(const std::string& folder, std::string& error)
{
    if (folder.empty())
        return true;
    ProgramPlace place = program_place();
    std::string installed = installed_data(place);
    std::string shipped = installed.empty() ? place.folder : installed;
    if (!make_folders(folder, error))
        return false;
    signals_hold_off();  // a copy is never cut short; the run ends at its first peek instead
    give_shipped_files(PROGRAM_SHIPPED_FILES, shipped, folder);
    signals_let_in();
    if (chdir(folder.c_str()) != 0) {
        error = why("cannot enter the folder", folder);
        return false;
    }
    return true;
}
