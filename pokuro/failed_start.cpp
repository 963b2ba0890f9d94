// What pokuro tells the player, on standard error, after a start that failed
// on its tile file: which file was looked for, in which folder, and which
// tile sets are there. The game's own message and status stay as they are.
#include "command_line.h"
#include "program_parts.h"
#include "tileset_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#ifndef TILE_TOOL
#define TILE_TOOL "pokuro-tiles"
#endif

const int FAILED_START_STATUS = 1;  // the status after either of its messages
const char TILE_EXTENSION[] = ".bf4";
const size_t TILE_NAME_LONGEST = TILE_NAME_BYTES - 1;
const size_t TILE_STEM_LONGEST = TILE_NAME_LONGEST - (sizeof TILE_EXTENSION - 1);

// How the player names the file on the command line: "dice" for dice.bf4;
// empty for a file the command line cannot name.
static std::string name_to_type(const std::string& file)
{
    size_t tail = sizeof TILE_EXTENSION - 1;
    bool plain = file.size() > tail && file.compare(file.size() - tail, tail, TILE_EXTENSION) == 0;
    if (plain && file.size() - tail <= TILE_STEM_LONGEST && file.find('.') == file.size() - tail)
        return file.substr(0, file.size() - tail);
    return file.size() <= TILE_NAME_LONGEST && file.find('.') != std::string::npos ? file : "";
}

static bool is_tile_file(const std::string& folder, const char* name)
{
    size_t length = std::strlen(name);
    size_t tail = sizeof TILE_EXTENSION - 1;
    struct stat info;
    return name[0] != '.' && length > tail && strcasecmp(name + length - tail, TILE_EXTENSION) == 0 &&
           stat((folder + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The tile sets in the folder, as they are named on the command line.
static std::string sets_in(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* listing = opendir(folder.c_str())) {
        while (dirent* entry = readdir(listing)) {
            std::string typed = is_tile_file(folder, entry->d_name) ? name_to_type(entry->d_name) : "";
            if (!typed.empty())
                names.push_back(typed);
        }
        closedir(listing);
    }
    if (names.empty())
        return "there is no tile set there";
    std::sort(names.begin(), names.end());
    std::string list = "the sets there: ";
    for (size_t i = 0; i < names.size(); ++i)
        list += (i ? ", " : "") + names[i];
    return list;
}

// A sound tile file of other tiles, as lcdlib's reader finds it: what it has.
static std::string what_it_has(const TileSet& set)
{
    std::string has = "; this one has " + std::to_string(set.count);
    if (set.width != GAME_TILE_SIZE || set.height != GAME_TILE_SIZE)
        has += " of " + std::to_string(set.width) + " x " + std::to_string(set.height);
    return has;
}

static std::string why_unreadable(const char* name, const char* program)
{
    struct stat info;
    if (stat(name, &info) == 0 && S_ISDIR(info.st_mode))
        return "it is a folder";
    int file = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return std::strerror(errno);
    close(file);
    TileSet set = {0, 0, 0, nullptr};
    if (tileset_load(set, name)) {
        std::string has = what_it_has(set);
        tileset_free(set);
        return std::string(program) + " needs five " + std::to_string(GAME_TILE_SIZE) + " x " +
               std::to_string(GAME_TILE_SIZE) + " tiles" + has;
    }
    return std::string("it is not a set of five 16 x 16 tiles (" TILE_TOOL " check ") + name +
           " tells what is wrong)";
}

void program_explain_end(int status)
{
    char here[4096];
    if (status != FAILED_START_STATUS || !getcwd(here, sizeof here))
        return;
    const char* program = program_invocation_short_name;
    struct stat info;
    if (make_tiles_flag)
        std::fprintf(stderr, "%s: the tile file %s could not be saved in %s\n", program, tile_file_name,
                     here);
    else if (lstat(tile_file_name, &info) != 0 && errno == ENOENT)
        std::fprintf(stderr, "%s: no tile file %s in %s; %s\n", program, tile_file_name, here,
                     sets_in(here).c_str());
    else
        std::fprintf(stderr, "%s: the tile file %s in %s cannot be loaded: %s\n", program,
                     tile_file_name, here, why_unreadable(tile_file_name, program).c_str());
}
