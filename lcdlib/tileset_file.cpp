// The tile file: a 4-byte tag, width, height and count as little-endian
// 16-bit fields, then the image block. Nothing here touches the screen, so
// build tools can make and read tile files without a machine.
#include "tileset_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "byte_fields.h"
#include "file_read.h"
#include "file_save.h"

const uint8_t tile_file_magic[4] = {0x42, 0x46, 0x34, 0x1A};

namespace {

const int32_t HEADER_BYTES = TILE_FILE_HEAD_BYTES - TILE_FILE_TAG_BYTES;

bool block_fits(int64_t bytes)
{
    return bytes >= 0 && bytes <= TILE_BLOCK_MAX_BYTES;
}

// The byte of a tile's pixel and the pixel's place in it.
size_t pixel_byte(const TileSet& set, int16_t index, int16_t x, int16_t y)
{
    size_t row_bytes = size_t(set.width / 4);
    return (size_t(index) * set.height + size_t(y)) * row_bytes + size_t(x / 4);
}

void make_empty(TileSet& set)
{
    std::free(set.data);
    set.data = 0;
    set.count = 0;
}

bool header_sound(const TileSet& set)
{
    return tileset_header_sound(set.width, set.height, set.count);
}

// Reads tag, header and block from an open file into an empty set.
int16_t read_tile_file(TileSet& set, FILE* file)
{
    uint8_t tag[4];
    if (std::fread(tag, 1, sizeof tag, file) != sizeof tag ||
        std::memcmp(tag, tile_file_magic, sizeof tag) != 0) {
        return 0;
    }
    uint8_t header[HEADER_BYTES];
    if (std::fread(header, 1, sizeof header, file) != sizeof header) {
        return 0;
    }
    set.width = read_le16(header);
    set.height = read_le16(header + 2);
    set.count = read_le16(header + 4);
    if (!header_sound(set)) {
        return 0;
    }
    size_t bytes = static_cast<size_t>(tileset_block_bytes(set.width, set.height, set.count));
    set.data = static_cast<uint8_t*>(std::malloc(bytes));
    if (set.data == 0) {
        return 0;
    }
    return std::fread(set.data, 1, bytes, file) == bytes ? 1 : 0;
}

}  // namespace

int64_t tileset_block_bytes(int16_t width, int16_t height, int16_t count)
{
    return int64_t(width / 4) * height * count;
}

bool tileset_header_sound(int16_t width, int16_t height, int16_t count)
{
    return width > 0 && width % 4 == 0 && height > 0 && count > 0 &&
           block_fits(tileset_block_bytes(width, height, count));
}

int16_t tileset_shade_at(const TileSet& set, int16_t index, int16_t x, int16_t y)
{
    return int16_t((set.data[pixel_byte(set, index, x, y)] >> (2 * (x % 4))) & 3);
}

void tileset_put_shade(TileSet& set, int16_t index, int16_t x, int16_t y, int16_t shade)
{
    uint8_t& byte = set.data[pixel_byte(set, index, x, y)];
    int shift = 2 * (x % 4);
    byte = uint8_t((byte & ~(3 << shift)) | (shade & 3) << shift);
}

int16_t tileset_init(TileSet& set, int16_t width, int16_t height, int16_t count)
{
    set.width = width;
    set.height = height;
    set.count = count;
    set.data = 0;
    int64_t bytes = tileset_block_bytes(width, height, count);
    if (!block_fits(bytes)) {
        set.count = 0;
        return 0;
    }
    if (bytes == 0) {
        return 1;
    }
    set.data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes)));
    if (set.data == 0) {
        set.count = 0;
        return 0;
    }
    return 1;
}

int16_t tileset_free(TileSet& set)
{
    make_empty(set);
    return 1;
}

int16_t tileset_load(TileSet& set, const char* name)
{
    FILE* file = open_regular_file(name);
    if (file == 0) {
        return 0;
    }
    set.data = 0;
    int16_t loaded = read_tile_file(set, file);
    std::fclose(file);
    if (!loaded) {
        make_empty(set);
    }
    return loaded;
}

int16_t tileset_load_game(TileSet& set, const char* name)
{
    if (!tileset_load(set, name))
        return 0;
    if (set.width == GAME_TILE_SIZE && set.height == GAME_TILE_SIZE && set.count >= GAME_TILE_COUNT)
        return 1;
    make_empty(set);
    return 0;
}

// Written beside the target and renamed over it, so that a failure at any
// point leaves the old file, never a torn one.
int16_t tileset_save(const TileSet& set, const char* name)
{
    int64_t bytes = tileset_block_bytes(set.width, set.height, set.count);
    if (!block_fits(bytes) || (bytes > 0 && set.data == 0)) {
        return 0;
    }
    uint8_t header[HEADER_BYTES];
    write_le16(header, set.width);
    write_le16(header + 2, set.height);
    write_le16(header + 4, set.count);
    const FilePiece pieces[] = {
        {tile_file_magic, sizeof tile_file_magic},
        {header, sizeof header},
        {set.data, static_cast<size_t>(bytes)},
    };
    return save_file_whole(name, pieces, 3);
}
