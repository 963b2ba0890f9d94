// The tile pictures shipped with pokuro, and the tool that makes their file.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "palette.h"
#include "pokuro_run.h"
#include "tile_sets.h"

namespace {

int16_t tile_pixel(const std::vector<uint8_t>& file, int32_t tile, int32_t x, int32_t y)
{
    uint8_t byte = file[10 + tile * 64 + y * 4 + x / 4];
    return (byte >> (2 * (x % 4))) & 3;
}

RunResult run_tilegen(const std::string& folder, const std::string& pictures)
{
    write_file_bytes(folder + "/tiles.txt", std::vector<uint8_t>(pictures.begin(), pictures.end()));
    RunRequest request;
    request.program = TILEGEN_PROGRAM;
    request.args = {"tiles.txt", "out.bf4"};
    request.dir = folder;
    return run_program(request);
}

std::string rows(const char* row, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(row) + "\n";
    return text;
}

}  // namespace

TEST(TileArt, BuiltFileHoldsFiveFramedTilesThatDiffer)
{
    std::vector<uint8_t> file = read_file_bytes(POKURO_TILE_FILE);
    ASSERT_EQ(file.size(), 330u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 10),
              (std::vector<uint8_t>{0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 5, 0}));
    for (int32_t t = 0; t < 5; ++t) {
        // A frame of shade 0 keeps neighbouring tiles apart.
        for (int32_t i = 0; i < 16; ++i) {
            EXPECT_EQ(tile_pixel(file, t, i, 0), 0) << "tile " << t;
            EXPECT_EQ(tile_pixel(file, t, i, 15), 0) << "tile " << t;
            EXPECT_EQ(tile_pixel(file, t, 0, i), 0) << "tile " << t;
            EXPECT_EQ(tile_pixel(file, t, 15, i), 0) << "tile " << t;
        }
        int32_t dark = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                dark += tile_pixel(file, t, x, y) == 3;
        EXPECT_GE(dark, 16) << "tile " << t << " has an outline to see";
        for (int32_t u = 0; u < t; ++u) {
            int32_t differing = 0;
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 16; ++x)
                    differing += tile_pixel(file, t, x, y) != tile_pixel(file, u, x, y);
            EXPECT_GE(differing, 40) << "tiles " << u << " and " << t;
        }
    }
}

TEST(TileArt, TilegenPacksFourPixelsABytePixelZeroLowest)
{
    std::string folder = make_temp_dir();
    std::string picture = "; one tile\n\n" + rows(".-+#.-+#.-+#.-+#", 8) + rows("#...############", 8);
    RunResult run = run_tilegen(folder, picture);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> expected = {0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 1, 0};
    for (int i = 0; i < 8; ++i)
        expected.insert(expected.end(), {0xE4, 0xE4, 0xE4, 0xE4});
    for (int i = 0; i < 8; ++i)
        expected.insert(expected.end(), {0x03, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(read_file_bytes(folder + "/out.bf4"), expected);
}

// Pixels of a tile, or of an empty cell (shade 0) for tile -1, that have a shade.
std::vector<bool> shade_mask(const std::vector<uint8_t>& file, int32_t tile, int16_t shade)
{
    std::vector<bool> mask;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            mask.push_back((tile < 0 ? 0 : tile_pixel(file, tile, x, y)) == shade);
    return mask;
}

int32_t mask_difference(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int32_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    return differing;
}

// The sets beside the default one are told apart in any one shade alone: the
// pixels of that shade differ between every two tiles and from an empty cell.
TEST(TileArt, OtherSetsDifferInEveryShadeFromEachOtherAndFromAnEmptyCell)
{
    const int32_t LEAST_DIFFERENCE = 4;  // a dice pip
    std::vector<std::string> sets = built_tile_sets();
    ASSERT_EQ(sets.size(), 3u);
    for (size_t n = 1; n < sets.size(); ++n) {
        std::vector<uint8_t> file = read_file_bytes(sets[n]);
        ASSERT_EQ(file.size(), 330u) << sets[n];
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 10),
                  (std::vector<uint8_t>{0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 5, 0}));
        for (int32_t t = 0; t < 5; ++t) {
            for (int32_t i = 0; i < 16; ++i) {
                EXPECT_EQ(tile_pixel(file, t, i, 0) | tile_pixel(file, t, i, 15) |
                              tile_pixel(file, t, 0, i) | tile_pixel(file, t, 15, i),
                          0)
                    << sets[n] << " tile " << t << " keeps a frame of shade 0";
            }
            for (int32_t u = -1; u < t; ++u)
                for (int16_t shade = 0; shade < 4; ++shade)
                    EXPECT_GE(mask_difference(shade_mask(file, t, shade), shade_mask(file, u, shade)),
                              LEAST_DIFFERENCE)
                        << sets[n] << ": tiles " << u << " and " << t << " in shade " << shade;
        }
    }
}

// A shade's lightness in a palette, 0 (black) to 1 (white).
double lightness(const ShadeColour& colour)
{
    return (0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue) / 255.0;
}

// How far apart two tiles look: the mean difference in lightness pixel by
// pixel (shape), plus the difference of their mean lightness (a tile darker
// all over tells itself apart at a glance, even from a like shape).
double tile_distance(const std::vector<uint8_t>& a_file, int32_t a, const std::vector<uint8_t>& b_file,
                     int32_t b, const ShadeColour* palette)
{
    double pixels = 0, means = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            double one = lightness(palette[tile_pixel(a_file, a, x, y)]);
            double other = lightness(palette[tile_pixel(b_file, b, x, y)]);
            pixels += one > other ? one - other : other - one;
            means += one - other;
        }
    return (pixels + (means < 0 ? -means : means)) / 256.0;
}

const int32_t GLANCE_BLOCK = 4;  // pixels a side of what a glance at the whole board makes out

// How far apart two tiles look at a glance, the board seen whole: the mean
// difference in lightness of their 4 x 4 blocks, each block's pixels averaged
// (the pips of a die, the points of a star, merged into its shade).
double glance_distance(const std::vector<uint8_t>& a_file, int32_t a, const std::vector<uint8_t>& b_file,
                       int32_t b, const ShadeColour* palette)
{
    double blocks = 0;
    for (int32_t by = 0; by < 16; by += GLANCE_BLOCK)
        for (int32_t bx = 0; bx < 16; bx += GLANCE_BLOCK) {
            double block = 0;
            for (int32_t y = by; y < by + GLANCE_BLOCK; ++y)
                for (int32_t x = bx; x < bx + GLANCE_BLOCK; ++x)
                    block += lightness(palette[tile_pixel(a_file, a, x, y)]) -
                             lightness(palette[tile_pixel(b_file, b, x, y)]);
            blocks += (block < 0 ? -block : block) / (GLANCE_BLOCK * GLANCE_BLOCK);
        }
    return blocks / (16 / GLANCE_BLOCK * 16 / GLANCE_BLOCK);
}

struct TileMeasure {
    const char* name;
    double standard_least;  // what the standard set's closest two stay above
    double (*distance)(const std::vector<uint8_t>&, int32_t, const std::vector<uint8_t>&, int32_t,
                       const ShadeColour*);
};

double closest_pair(const std::vector<uint8_t>& file, const ShadeColour* palette,
                    const TileMeasure& measure)
{
    double closest = 1e9;
    for (int32_t t = 0; t < 5; ++t)
        for (int32_t u = 0; u < t; ++u)
            closest = std::min(closest, measure.distance(file, t, file, u, palette));
    return closest;
}

// Every two kinds of every set are at least as far apart, in both palettes,
// as the closest two of the standard set, pixel by pixel and at a glance, so
// groups are seen at once.
TEST(TileArt, NoTwoKindsOfASetAreCloserThanTheStandardSetsClosestTwo)
{
    std::vector<std::string> sets = built_tile_sets();
    const ShadeColour* palettes[] = {LCD_PALETTE, GREY_PALETTE};
    const TileMeasure measures[] = {{"pixel by pixel", 0.2, tile_distance},
                                    {"at a glance", 0.1, glance_distance}};
    for (const TileMeasure& measure : measures)
        for (const ShadeColour* palette : palettes) {
            double least = closest_pair(read_file_bytes(sets[0]), palette, measure);
            EXPECT_GT(least, measure.standard_least)
                << "the standard set's kinds are told apart " << measure.name;
            for (size_t n = 1; n < sets.size(); ++n) {
                std::vector<uint8_t> file = read_file_bytes(sets[n]);
                for (int32_t t = 0; t < 5; ++t)
                    for (int32_t u = 0; u < t; ++u)
                        EXPECT_GE(measure.distance(file, t, file, u, palette), least)
                            << tile_set_name(sets[n]) << ": kinds " << u + 1 << " and " << t + 1 << " "
                            << measure.name
                            << (palette == LCD_PALETTE ? " in the panel's shades" : " in greys");
            }
        }
}

struct BadPictureCase {
    const char* name;
    std::string pictures;
    const char* message;
};

TEST(TileArt, TilegenRefusesMalformedPicturesAndNamesTheLine)
{
    const BadPictureCase cases[] = {
        {"short row", rows("................", 2) + "...............\n" + rows("................", 13),
         "tiles.txt:3: a pixel row must be 16 characters"},
        {"unknown shade",
         rows("................", 4) + "......x.........\n" + rows("................", 11),
         "tiles.txt:5: a pixel must be one of . - + #"},
        {"part of a tile", rows("................", 17), "must make whole 16-row tiles"},
        {"nothing", "; no tiles\n", "must make whole 16-row tiles"},
    };
    for (const BadPictureCase& c : cases) {
        std::string folder = make_temp_dir();
        RunResult run = run_tilegen(folder, c.pictures);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_FALSE(file_exists(folder + "/out.bf4")) << c.name;
    }
}
