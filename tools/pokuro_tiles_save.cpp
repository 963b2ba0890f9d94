// What pokuro-tiles writes: always a whole file, and never over a file that is
// there unless told to, so that a slip of the arguments or a second run loses
// nothing.
#include "pokuro_tiles.h"

#include "file_save.h"
#include "printable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

void complain(const std::string& what)
{
    std::fprintf(stderr, "pokuro-tiles: %s\n", printable_line(what).c_str());
}

// A missing file may be written; one that is there, of whatever kind
// (a drawing, another tile file), only when forced.
bool may_replace_file(const char* name, bool force)
{
    struct stat info;
    if (force || (lstat(name, &info) != 0 && errno == ENOENT))
        return true;
    complain(std::string(name) + " exists; --force replaces it");
    return false;
}

int16_t save_png(const char* name, const ShadePicture& picture, const ShadeColour* palette)
{
    std::vector<uint8_t> file;
    if (!shade_png_encode(picture, palette, file)) {
        complain(std::string(name) + ": cannot make the PNG picture");
        return 0;
    }
    const FilePiece piece = {file.data(), file.size()};
    if (!save_file_whole(name, &piece, 1)) {
        complain(std::string(name) + ": cannot write: " + std::strerror(errno));
        return 0;
    }
    return 1;
}

int16_t save_tiles(const char* name, const TileSet& set)
{
    if (!tileset_save(set, name)) {
        complain(std::string(name) + ": cannot write: " + std::strerror(errno));
        return 0;
    }
    return 1;
}
