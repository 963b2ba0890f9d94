// Sets of equal-sized tile pictures in the screen's byte packing, and the
// tile file that holds one. No screen is needed for these.
#pragma once
#include <cstdint>

struct TileSet {
    int16_t width;   // pixels, a positive multiple of 4
    int16_t height;  // rows
    int16_t count;   // tiles; 0 when empty
    uint8_t* data;   // the image block, owned by the set; null when none
};

extern const uint8_t tile_file_magic[4];

int16_t tileset_init(TileSet& set, int16_t width, int16_t height, int16_t count);
int16_t tileset_free(TileSet& set);
int16_t tileset_load(TileSet& set, const char* name);
int16_t tileset_save(const TileSet& set, const char* name);
