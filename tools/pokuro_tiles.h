// pokuro-tiles: looking at, making and checking pokuro's tile files, and pictures to
// draw tiles on. The parts of the one program share what is here.
#pragma once
#include "shade_png.h"
#include "tileset_file.h"

#include <cstdint>
#include <string>
#include <vector>

const int16_t STATUS_DONE = 0;
const int16_t STATUS_REFUSED = 1;  // bad input, a file that is not to be replaced, a failed write
const int16_t STATUS_USAGE = 2;

// All that loading a tile file ever reads; a longer file is read this far.
const size_t TILE_FILE_READ_BYTES = size_t(TILE_FILE_HEAD_BYTES) + size_t(TILE_BLOCK_MAX_BYTES);

// What a tile file holds and everything wrong with it, in words.
struct TileFileReport {
    std::vector<std::string> problems;
    bool loadable;  // the whole set can be loaded (bytes after it are ignored)
    int16_t width;
    int16_t height;
    int16_t count;
    uint64_t file_bytes;
};

// From the file's first TILE_FILE_READ_BYTES (or fewer) and its size.
TileFileReport diagnose_tile_file(const std::vector<uint8_t>& head, uint64_t file_bytes);

// Reads a tile file into an empty set; 0 and one line on standard error,
// naming the file and the first thing wrong, when it cannot be loaded.
int16_t read_tile_file(const char* name, TileSet& set);

// "5 tiles of 16 x 16 pixels"
std::string describe_set(int16_t width, int16_t height, int16_t count);

// The tiles side by side, tile 0 at the left.
ShadePicture tiles_side_by_side(const TileSet& set);
// A blank screen with the first tiles where pokuro /s takes them.
ShadePicture screen_with_tiles(const TileSet& set);
// Tile i is the i-th of the picture's grid, rows from the top, left to right.
void cut_tiles(const ShadePicture& picture, TileSet& set);

// Whether a file of that name may be written: it is missing, or force is
// given. Otherwise one line on standard error saying so.
bool may_replace_file(const char* name, bool force);

// Whole-file saves; one line on standard error when one fails.
int16_t save_png(const char* name, const ShadePicture& picture, const ShadeColour* palette);
int16_t save_tiles(const char* name, const TileSet& set);

// One line "pokuro-tiles: what" on standard error.
void complain(const std::string& what);
