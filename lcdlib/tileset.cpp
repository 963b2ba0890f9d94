// Tile sets: whole screen bytes copied to and from one heap block, and the
// tile file that holds a set.
#include "tileset.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "machine.h"

const uint8_t tile_file_magic[4] = {0x42, 0x46, 0x34, 0x1A};

namespace {

const int32_t MAX_BLOCK_BYTES = 65535;
const int32_t HEADER_BYTES = 6;
const char TEMP_SUFFIX[] = ".XXXXXX";
const size_t MAX_NAME_LENGTH = 4096;

// Bytes of the whole block; 64 bits, as the 16-bit fields can multiply
// past 32. Negative for nonsense sizes.
int64_t block_bytes(int16_t width, int16_t height, int16_t count)
{
    return int64_t(width / 4) * height * count;
}

bool block_fits(int64_t bytes)
{
    return bytes >= 0 && bytes <= MAX_BLOCK_BYTES;
}

void make_empty(TileSet& set)
{
    std::free(set.data);
    set.data = 0;
    set.count = 0;
}

// Calls visit(screen byte, block byte) for every byte of tile index, or
// nothing when the set has no such tile.
template <typename Visit>
void walk_tile(const TileSet& set, int16_t x, int16_t y, int16_t index, Visit visit)
{
    if (set.data == 0 || index < 0 || index >= set.count) {
        return;
    }
    int32_t row_bytes = set.width / 4;
    int32_t base = int32_t(index) * set.height * row_bytes;
    int32_t start = (y & 0xFF) * 256 + x / 4;
    uint8_t* screen = machine_screen();
    for (int32_t r = 0; r < set.height; ++r) {
        for (int32_t k = 0; k < row_bytes; ++k) {
            visit(screen[(start + r * 256 + k) & 0xFFFF], set.data[base + r * row_bytes + k]);
        }
    }
}

int16_t read_le16(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

void write_le16(uint8_t* p, int16_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A header that can describe a set drawn only inside its own block.
bool header_sound(const TileSet& set)
{
    return set.width > 0 && set.width % 4 == 0 && set.height > 0 && set.count > 0 &&
           block_fits(block_bytes(set.width, set.height, set.count));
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
    size_t bytes = static_cast<size_t>(block_bytes(set.width, set.height, set.count));
    set.data = static_cast<uint8_t*>(std::malloc(bytes));
    if (set.data == 0) {
        return 0;
    }
    return std::fread(set.data, 1, bytes, file) == bytes ? 1 : 0;
}

// Tag, header and block of set into file; true when all of it was taken.
bool write_tile_file(const TileSet& set, size_t bytes, FILE* file)
{
    uint8_t header[HEADER_BYTES];
    write_le16(header, set.width);
    write_le16(header + 2, set.height);
    write_le16(header + 4, set.count);
    return std::fwrite(tile_file_magic, 1, sizeof tile_file_magic, file) == sizeof tile_file_magic &&
           std::fwrite(header, 1, sizeof header, file) == sizeof header &&
           (bytes == 0 || std::fwrite(set.data, 1, bytes, file) == bytes) &&
           std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

// The permissions a plainly created file would get.
mode_t plain_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

int16_t tileset_init(TileSet& set, int16_t width, int16_t height, int16_t count)
{
    set.width = width;
    set.height = height;
    set.count = count;
    set.data = 0;
    int64_t bytes = block_bytes(width, height, count);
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

void tileset_draw(const TileSet& set, int16_t x, int16_t y, int16_t index)
{
    walk_tile(set, x, y, index, [](uint8_t& screen, uint8_t& block) { screen = block; });
}

void tileset_capture(TileSet& set, int16_t x, int16_t y, int16_t index)
{
    walk_tile(set, x, y, index, [](uint8_t& screen, uint8_t& block) { block = screen; });
}

int16_t tileset_load(TileSet& set, const char* name)
{
    FILE* file = std::fopen(name, "rb");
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

// Written beside the target and renamed over it, so that a failure at any
// point leaves the old file, never a torn one.
int16_t tileset_save(const TileSet& set, const char* name)
{
    int64_t bytes = block_bytes(set.width, set.height, set.count);
    if (!block_fits(bytes) || (bytes > 0 && set.data == 0)) {
        return 0;
    }
    size_t length = std::strlen(name);
    if (length == 0 || length > MAX_NAME_LENGTH) {
        return 0;
    }
    char temp[MAX_NAME_LENGTH + sizeof TEMP_SUFFIX];
    std::memcpy(temp, name, length);
    std::memcpy(temp + length, TEMP_SUFFIX, sizeof TEMP_SUFFIX);
    int fd = mkstemp(temp);
    if (fd < 0) {
        return 0;
    }
    FILE* file = fchmod(fd, plain_file_mode()) == 0 ? fdopen(fd, "wb") : 0;
    if (file == 0) {
        close(fd);
        unlink(temp);
        return 0;
    }
    bool written = write_tile_file(set, static_cast<size_t>(bytes), file);
    bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temp, name) != 0) {
        unlink(temp);
        return 0;
    }
    return 1;
}
