// Tile files as pokuro-tiles sees them: checked field by field so that it can say
// what is wrong, and turned into pictures and back.
#include "pokuro_tiles.h"

#include "byte_fields.h"
#include "file_read.h"
#include "screen_layout.h"
#include "tileset_file.h"

#include <cstdio>
#include <cstring>

// The pieces are joined by single spaces, so 42h and 46h come out as "42 46". The four characters
// of the buffer are just enough for a space, two digits and the closing zero.
static std::string hex_bytes(const uint8_t* bytes, size_t count)
{
    std::string text;
    char one[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(one, sizeof one, "%s%02X", i ? " " : "", bytes[i]);
        text += one;
    }
    return text;
}

std::string describe_set(int16_t width, int16_t height, int16_t count)
{
    return std::to_string(count) + (count == 1 ? " tile" : " tiles") + " of " + std::to_string(width) +
           " x " + std::to_string(height) + " pixels";
}

// The fields one by one, each fault in its own words.
static void check_fields(TileFileReport& report)
{
    // Each of the three fields is tested on its own, so one run can report a bad width, height and
    // count together.
    if (report.width <= 0 || report.width % 4 != 0)
        report.problems.push_back("width " + std::to_string(report.width) +
                                  " is not a positive multiple of 4");
    if (report.height <= 0)
        report.problems.push_back("height " + std::to_string(report.height) + " is not positive");
    if (report.count <= 0)
        report.problems.push_back("count " + std::to_string(report.count) + " is not positive");
    // The size is worked out even from bad fields, but it is looked at only when all three passed,
    // so a negative or meaningless product never reaches a message.
    int64_t block = tileset_block_bytes(report.width, report.height, report.count);
    if (report.problems.empty() && block > TILE_BLOCK_MAX_BYTES)
        report.problems.push_back("the image block would be " + std::to_string(block) +
                                  " bytes, more than the " + std::to_string(TILE_BLOCK_MAX_BYTES) +
                                  " a tile file can hold");
}

// Needs a complete header and fields that passed check_fields. file_bytes must be at least the
// header's size, since the unsigned subtraction would wrap round otherwise. It compares with the
// size of the file, not with the bytes read, because reading stops at TILE_FILE_READ_BYTES and
// would hide how much follows the block.
static void check_block(TileFileReport& report)
{
    uint64_t block = uint64_t(tileset_block_bytes(report.width, report.height, report.count));
    uint64_t held = report.file_bytes - uint64_t(TILE_FILE_HEAD_BYTES);
    if (held < block) {
        report.problems.push_back("the image block is short: the header announces " +
                                  std::to_string(block) + " bytes, the file holds " +
                                  std::to_string(held));
        return;
    }
    // Set before the test for extra bytes, so a report can be loadable and still list a problem.
    // If 320 bytes are announced and 330 follow the header, the set loads and 10 bytes are
    // reported.
    report.loadable = true;
    if (held > block)
        report.problems.push_back("the image block is long: " + std::to_string(held - block) +
                                  " bytes follow it (loading ignores them)");
}

// Works in stages, tag, header length, fields, then block, and stops at the first stage that fails
// because the later ones would read missing or meaningless bytes. Width, height and count stay 0
// unless the whole header is there, and loadable stays false unless check_block sets it.
TileFileReport diagnose_tile_file(const std::vector<uint8_t>& file, uint64_t file_bytes)
{
    TileFileReport report = {{}, false, 0, 0, 0, file_bytes};
    const std::string tag_bytes = hex_bytes(tile_file_magic, TILE_FILE_TAG_BYTES);
    if (file.size() < size_t(TILE_FILE_TAG_BYTES)) {
        report.problems.push_back("only " + std::to_string(file.size()) +
                                  " bytes; a tile file begins with the 4-byte tag " + tag_bytes);
        return report;
    }
    if (std::memcmp(file.data(), tile_file_magic, TILE_FILE_TAG_BYTES) != 0) {
        report.problems.push_back("the tag is " + hex_bytes(file.data(), TILE_FILE_TAG_BYTES) +
                                  ", not " + tag_bytes + " (\"BF4\" and 1Ah)");
        return report;
    }
    // A file of 7 bytes with the right tag is reported as having 3 of the 6.
    if (file.size() < size_t(TILE_FILE_HEAD_BYTES)) {
        report.problems.push_back(
            "the header is cut short: " + std::to_string(file.size() - TILE_FILE_TAG_BYTES) +
            " of its 6 bytes (width, height, count)");
        return report;
    }
    // The fields follow the 4-byte tag, two bytes each, and may be read only after the length test
    // above. They are kept signed, so FFFFh becomes -1 and is refused as not positive.
    report.width = read_le16(&file[4]);
    report.height = read_le16(&file[6]);
    report.count = read_le16(&file[8]);
    check_fields(report);
    if (report.problems.empty())
        check_block(report);
    return report;
}

// On success the set holds memory obtained by tileset_init, which the caller gives back with
// tileset_free.
int16_t read_tile_file(const char* name, TileSet& set)
{
    std::vector<uint8_t> file;
    uint64_t file_bytes = 0;
    std::string why;
    if (!read_file_head(name, TILE_FILE_READ_BYTES, file, file_bytes, why)) {
        complain(std::string(name) + ": " + why);
        return 0;
    }
    TileFileReport report = diagnose_tile_file(file, file_bytes);
    if (!report.loadable) {
        // Every way of leaving loadable false adds a problem first, so there is one to quote here.
        complain(std::string(name) + ": not a tile file: " + report.problems[0]);
        return 0;
    }
    if (!tileset_init(set, report.width, report.height, report.count)) {
        complain(std::string(name) + ": out of memory");
        return 0;
    }
    // check_fields limits the block to TILE_BLOCK_MAX_BYTES and check_block has seen that the file
    // is long enough, so header and block lie within the part that was read, even when the file is
    // longer.
    size_t block = size_t(tileset_block_bytes(set.width, set.height, set.count));
    std::memcpy(set.data, &file[TILE_FILE_HEAD_BYTES], block);
    return 1;
}

// Tile index drawn with its top-left pixel at (left, top) of the picture.
static void draw_tile(const TileSet& set, int16_t index, uint32_t left, uint32_t top,
                      ShadePicture& picture)
{
    // Shades are stored one byte a pixel, row after row. Nothing is clipped, so the whole tile
    // must lie inside the picture.
    for (int16_t y = 0; y < set.height; ++y)
        for (int16_t x = 0; x < set.width; ++x)
            picture.shades[(top + y) * picture.width + left + x] =
                uint8_t(tileset_shade_at(set, index, x, y));
}

ShadePicture tiles_side_by_side(const TileSet& set)
{
    // Five tiles of 16 x 16 make a picture of 80 x 16.
    ShadePicture picture = {uint32_t(set.width) * set.count, uint32_t(set.height), {}};
    picture.shades.assign(size_t(picture.width) * picture.height, 0);
    for (int16_t i = 0; i < set.count; ++i)
        draw_tile(set, i, uint32_t(i) * set.width, 0, picture);
    return picture;
}

ShadePicture screen_with_tiles(const TileSet& set)
{
    ShadePicture picture = {uint32_t(SCREEN_WIDTH), uint32_t(SCREEN_HEIGHT), {}};
    // The shades must have their full size before draw_tile writes into them by index. Places
    // without a tile keep shade 0.
    picture.shades.assign(size_t(picture.width) * picture.height, 0);
    // The step is the game's tile size, not the width of the set, and tiles past GAME_TILE_COUNT
    // are left out.
    for (int16_t i = 0; i < set.count && i < GAME_TILE_COUNT; ++i)
        draw_tile(set, i, uint32_t(i) * GAME_TILE_SIZE, 0, picture);
    return picture;
}

// The set must already have its size and count. The picture must be at least one tile wide, or
// across is 0 and the division fails, and it must have enough rows for the last tile.
void cut_tiles(const ShadePicture& picture, TileSet& set)
{
    uint32_t across = picture.width / uint32_t(set.width);
    for (int16_t i = 0; i < set.count; ++i) {
        // In a picture 64 wide with tiles of 16 x 16, across is 4, so tile 5 is cut at left 16,
        // top 16. Columns left over at the right edge are ignored.
        uint32_t left = (uint32_t(i) % across) * set.width;
        uint32_t top = (uint32_t(i) / across) * set.height;
        for (int16_t y = 0; y < set.height; ++y)
            for (int16_t x = 0; x < set.width; ++x)
                tileset_put_shade(set, i, x, y, picture.shades[(top + y) * picture.width + left + x]);
    }
}
