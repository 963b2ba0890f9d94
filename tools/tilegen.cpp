// Makes a tile file from tile pictures kept as text: every tile is 16 rows
// of 16 pixels, each pixel one of . - + # for the shades 0 to 3. Lines that
// start with ';' and blank lines are skipped.
//   tilegen PICTURES.txt OUTPUT.bf4
#include <cstdio>
#include <string>
#include <vector>

#include "text_picture.h"
#include "tileset_file.h"

const int16_t TILE_SIZE = 16;

static const char* source_name = "";

static bool fail_at(int32_t line, const char* what)
{
    std::fprintf(stderr, "tilegen: %s:%d: %s\n", source_name, int(line), what);
    return false;
}

static bool check_row(const std::string& row, int32_t line)
{
    if (row.size() != size_t(TILE_SIZE))
        return fail_at(line, "a pixel row must be 16 characters");
    for (char c : row)
        if (text_shade(c) < 0)
            return fail_at(line, "a pixel must be one of . - + #");
    return true;
}

// The pixel rows of the file, every one checked.
static bool read_rows(const char* path, std::vector<std::string>& rows)
{
    std::vector<TextLine> lines;
    int32_t line_count = 0;
    if (!text_picture_lines(path, lines, line_count)) {
        std::fprintf(stderr, "tilegen: cannot read %s\n", path);
        return false;
    }
    for (const TextLine& line : lines) {
        if (line.text.empty())
            continue;
        if (!check_row(line.text, line.number))
            return false;
        rows.push_back(line.text);
    }
    if (rows.empty() || rows.size() % TILE_SIZE != 0)
        return fail_at(line_count, "the pixel rows must make whole 16-row tiles");
    return true;
}

// Row r of the text is row r % 16 of tile r / 16.
static void pack_rows(const std::vector<std::string>& rows, TileSet& set)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (int16_t x = 0; x < TILE_SIZE; ++x)
            tileset_put_shade(set, int16_t(r / TILE_SIZE), x, int16_t(r % TILE_SIZE),
                              text_shade(rows[r][x]));
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tilegen PICTURES.txt OUTPUT.bf4\n");
        return 2;
    }
    source_name = argv[1];
    std::vector<std::string> rows;
    if (!read_rows(argv[1], rows))
        return 1;
    TileSet set = {0, 0, 0, nullptr};
    if (!tileset_init(set, TILE_SIZE, TILE_SIZE, int16_t(rows.size() / TILE_SIZE))) {
        std::fprintf(stderr, "tilegen: out of memory\n");
        return 1;
    }
    pack_rows(rows, set);
    int16_t saved = tileset_save(set, argv[2]);
    tileset_free(set);
    if (!saved) {
        std::fprintf(stderr, "tilegen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
