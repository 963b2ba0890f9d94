// Choosing, making and entering the folder a game runs in, and giving it the
// shipped tile files it lacks.
#include "data_folder.h"

#include "fd_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#ifndef SHIPPED_DATA_FROM_BIN
#define SHIPPED_DATA_FROM_BIN "../share/handheld-puzzles"
#endif

const char SHIPPED_EXTENSION[] = ".bf4";
const mode_t FOLDER_MODE = 0700;  // the player's own data, as XDG asks
const mode_t COPY_MODE = 0644;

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

// $XDG_DATA_HOME/NAME, or ~/.local/share/NAME; a relative XDG_DATA_HOME is
// not to be used.
static bool player_folder(const std::string& name, std::string& folder, std::string& error)
{
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') {
        folder = std::string(data_home) + "/" + name;
        return true;
    }
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        error = "HOME is not set to a folder, so there is no folder for the records (MG_DATA=DIR names one)";
        return false;
    }
    folder = std::string(home) + "/.local/share/" + name;
    return true;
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

static bool copy_bytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!write_all(to, buffer, static_cast<size_t>(got)))
            return false;
    }
}

// Gives the whole copy its name unless the name is taken; a file system
// without the no-replace rename may still have hard links.
static bool put_in_place(const std::string& part, const std::string& to)
{
#ifdef RENAME_NOREPLACE  // not in the wasm C library
    if (renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    return link(part.c_str(), to.c_str()) == 0 || errno == EEXIST;
}

// Copies into a fresh hidden file first and gives it its name only
// then, so a name that appeared meanwhile is never replaced and nobody sees
// half a file.
static bool copy_file(const std::string& from, const std::string& to, std::string& error)
{
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        error = why("cannot read", from);
        return false;
    }
    size_t slash = to.rfind('/');
    std::string part = to.substr(0, slash + 1) + "." + to.substr(slash + 1) + ".XXXXXX";
    int target = mkostemp(&part[0], O_CLOEXEC);
    bool made = target >= 0;
    bool ok = made && fchmod(target, COPY_MODE) == 0 && copy_bytes(source, target);
    ok = made && close(target) == 0 && ok;
    ok = ok && put_in_place(part, to);
    if (!ok)
        error = why("cannot copy the tile file to", to);
    close(source);
    if (made)
        unlink(part.c_str());
    return ok;
}

static bool is_shipped_name(const char* name)
{
    size_t length = std::strlen(name);
    size_t tail = sizeof SHIPPED_EXTENSION - 1;
    return name[0] != '.' && length > tail && strcasecmp(name + length - tail, SHIPPED_EXTENSION) == 0;
}

static bool is_regular(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

static bool missing(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

// Every shipped tile file the folder lacks; the player's own files, and
// anything else standing under such a name, are left as they are.
static bool copy_shipped(const std::string& from, const std::string& to, std::string& error)
{
    DIR* folder = from.empty() ? nullptr : opendir(from.c_str());
    if (!folder)
        return true;
    bool ok = true;
    while (dirent* entry = readdir(folder)) {
        if (!is_shipped_name(entry->d_name))
            continue;
        std::string source = from + "/" + entry->d_name;
        std::string target = to + "/" + entry->d_name;
        if (is_regular(source) && missing(target) && !copy_file(source, target, error)) {
            ok = false;
            break;
        }
    }
    closedir(folder);
    return ok;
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
    if (!copy_shipped(shipped, folder, error))
        return false;
    if (chdir(folder.c_str()) != 0) {
        error = why("cannot enter the folder", folder);
        return false;
    }
    return true;
}
