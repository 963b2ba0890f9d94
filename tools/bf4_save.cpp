// What pokuro-tiles writes: always a whole file, and never over a file of another
// kind unless told to, so that a slip of the arguments loses nothing.
#include "bf4.h"

#include "file_read.h"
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

static bool starts_as_tile_file(const std::vector<uint8_t>& start)
{
    return start.size() >= size_t(TILE_FILE_TAG_BYTES) &&
           std::memcmp(start.data(), tile_file_magic, TILE_FILE_TAG_BYTES) == 0;
}

// A missing file may be replaced, and so may one that starts as the kind
// being written; anything else only when forced.
static bool may_replace(const char* name, bool (*of_kind)(const std::vector<uint8_t>&),
                        bool force, const char* kind)
{
    struct stat info;
    if (force || (lstat(name, &info) != 0 && errno == ENOENT))
        return true;
    std::vector<uint8_t> start(16);
    size_t got = 0;
    if (read_file_start(name, start.data(), start.size(), got)) {
        start.resize(got);
        if (of_kind(start))
            return true;
    }
    complain(std::string(name) + " exists and is not " + kind + "; --force replaces it");
    return false;
}

bool may_replace_tile_file(const char* name, bool force)
{
    return may_replace(name, starts_as_tile_file, force, "a tile file");
}

bool may_replace_png(const char* name, bool force)
{
    return may_replace(name, png_signature_at, force, "a PNG picture");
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
