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

// The tile files the game's board is drawn from, and the tile tool checks
// for: 16 x 16 tiles, at least five of them (what `pokuro /s` saves).
const int16_t GAME_TILE_SIZE = 16;
const int16_t GAME_TILE_COUNT = 5;

const int32_t TILE_FILE_TAG_BYTES = 4;
const int32_t TILE_FILE_HEAD_BYTES = 10;     // the tag, width, height and count
const int32_t TILE_BLOCK_MAX_BYTES = 65535;  // sizes are 16-bit

// Bytes of the image block the three fields give; 64 bits, as they can
// multiply past 32. Negative for nonsense sizes.
int64_t tileset_block_bytes(int16_t width, int16_t height, int16_t count);

// Whether a header describes a set that is drawn only inside its block:
// width a positive multiple of 4, height and count positive, block at most
// TILE_BLOCK_MAX_BYTES.
bool tileset_header_sound(int16_t width, int16_t height, int16_t count);

// The shade (0-3) of pixel (x, y) of a tile, and setting it, in the
// screen's byte packing: four pixels a byte, the leftmost in the low bits.
int16_t tileset_shade_at(const TileSet& set, int16_t index, int16_t x, int16_t y);
void tileset_put_shade(TileSet& set, int16_t index, int16_t x, int16_t y, int16_t shade);

int16_t tileset_init(TileSet& set, int16_t width, int16_t height, int16_t count);
int16_t tileset_free(TileSet& set);
int16_t tileset_load(TileSet& set, const char* name);
int16_t tileset_save(const TileSet& set, const char* name);

// Loads the file as pokuro does: 1 when it holds GAME_TILE_COUNT or more
// tiles of GAME_TILE_SIZE x GAME_TILE_SIZE; otherwise 0 and the set empty.
int16_t tileset_load_game(TileSet& set, const char* name);
