/*
 * Tells whether two names lead to one file. Noting a name stores its device, inode and resolved
 * place as they are at that moment; a later query examines its own path the same way and returns
 * the purpose of the first noted match.
 */
#include "run_files.h"

#include "file_links.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct RunFile {
    const char* purpose;
    bool there;    // something is at the name
    bool regular;  // a regular file is
    dev_t device;
    ino_t inode;
    std::string place;  // where the name leads, file or no file
};

std::vector<RunFile> noted;

RunFile file_at(const char* purpose, const std::string& path)
{
    RunFile file = {purpose, false, false, 0, 0, run_files_place(path)};
    struct stat status;
    if (stat(path.c_str(), &status) == 0)
        file = {purpose, true, S_ISREG(status.st_mode), status.st_dev, status.st_ino, file.place};
    return file;
}

bool same_file(const RunFile& one, const RunFile& other)
{
    // Device and inode match hard links too, whose places differ.
    if (one.regular || other.regular)
        return one.regular && other.regular && one.device == other.device && one.inode == other.inode;
    // Two devices or pipes never match, since both are there.
    return !one.there && !other.there && one.place == other.place;
}

}  // namespace

std::string run_files_place(const std::string& path, bool follow)
{
    char reached[PATH_MAX];
    char folder[PATH_MAX];
    char last[PATH_MAX];
    char whole[PATH_MAX];
    // Only the folder goes through realpath, which fails when the file itself is missing; on
    // failure the path comes back unchanged.
    if (path.size() >= sizeof reached ||
        (follow ? !resolve_file_links(path.c_str(), reached, sizeof reached)
                : !std::strcpy(reached, path.c_str())) ||
        !split_file_name(reached, folder, last, sizeof folder) || !realpath(folder, whole))
        return path;
    std::string place = whole;
    // The root already ends in a slash: "/" gives "/a", "/tmp" gives "/tmp/a".
    return place + (place.back() == '/' ? "" : "/") + last;
}

void run_files_note(const char* purpose, const std::string& path)
{
    if (!path.empty())
        noted.push_back(file_at(purpose, path));
}

const char* run_files_clash(const std::string& path)
{
    RunFile file = file_at("", path);
    for (const RunFile& other : noted)
        if (same_file(file, other))
            return other.purpose;
    return nullptr;
}
