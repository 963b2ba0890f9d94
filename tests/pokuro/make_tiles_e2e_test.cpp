// Tiles drawn elsewhere and saved by pokuro /s from the power-on screen
// (MG_SCREEN), as on the handheld; and the shipped sets loaded by name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "png_file.h"
#include "pokuro_run.h"
#include "shade_png.h"
#include "tile_sets.h"

namespace {

RunResult run_pokuro_tiles(const std::string& dir, const std::vector<std::string>& args)
{
    return run_in_folder(POKURO_TILES_PATH, dir, args);
}

RunResult make_tiles_from(const std::string& dir, const std::string& screen)
{
    return run_pokuro(dir, {"/s", "mine"}, "", TEST_CLOCK, {{"MG_SCREEN", screen}});
}

// A screen as a paint program might leave it: RGB colours near the panel's
// shades, but not exactly on them. Shade of pixel (x, y) is the pattern's.
int16_t pattern_shade(uint32_t x, uint32_t y)
{
    return int16_t((x * 3 + y * 5 + x / 7) % 4);
}

std::vector<uint8_t> painted_screen_png()
{
    std::vector<uint8_t> rgb;
    for (uint32_t y = 0; y < 240; ++y)
        for (uint32_t x = 0; x < 640; ++x) {
            const ShadeColour& c = LCD_PALETTE[pattern_shade(x, y)];
            int wobble = int((x * 7 + y * 11) % 13) - 6;
            for (uint8_t part : {c.red, c.green, c.blue})
                rgb.push_back(uint8_t(part + wobble));
        }
    return png_of_pixels(640, 240, false, rgb.data());
}

}  // namespace

TEST(MakeTiles, PowerOnPictureSavesTheSameTilesAsPokuroTilesMake)
{
    for (const std::string& set : built_tile_sets())
        for (const char* palette : {"--lcd", "--grey"}) {
            std::string dir = make_temp_dir();
            write_file_bytes(dir + "/set.bf4", read_file_bytes(set));
            std::vector<std::string> screen = {"screen", "set.bf4", "s.png"};
            if (std::string(palette) == "--grey")
                screen.push_back(palette);
            ASSERT_EQ(run_pokuro_tiles(dir, screen).status, 0) << set;
            RunResult run = make_tiles_from(dir, "s.png");
            EXPECT_EQ(run.status, 0) << set << palette << ": " << run.err;
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(read_file_bytes(dir + "/mine.bf4"), read_file_bytes(set)) << set << palette;
            ASSERT_EQ(run_pokuro_tiles(dir, {"make", "s.png", "made.bf4", "--count", "5"}).status, 0);
            EXPECT_EQ(read_file_bytes(dir + "/made.bf4"), read_file_bytes(dir + "/mine.bf4"));
        }
}

TEST(MakeTiles, PaintedPictureGivesTheSameTilesBothWays)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/painted.png", painted_screen_png());
    RunResult run = make_tiles_from(dir, "painted.png");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> mine = read_file_bytes(dir + "/mine.bf4");
    ASSERT_EQ(mine.size(), 330u);
    for (uint32_t tile = 0; tile < 5; ++tile)
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) {
                uint8_t byte = mine[10 + tile * 64 + y * 4 + x / 4];
                ASSERT_EQ((byte >> (2 * (x % 4))) & 3, pattern_shade(tile * 16 + x, y));
            }
    ASSERT_EQ(run_pokuro_tiles(dir, {"make", "painted.png", "made.bf4", "--count", "5"}).status, 0);
    EXPECT_EQ(read_file_bytes(dir + "/made.bf4"), mine);
}

TEST(MakeTiles, PowerOnDumpFillsTheWholeScreenMemory)
{
    std::string dir = make_temp_dir();
    std::vector<uint8_t> dump(65536);
    for (size_t i = 0; i < dump.size(); ++i)
        dump[i] = uint8_t(i * 131 + i / 256);
    write_file_bytes(dir + "/screen.bin", dump);
    RunResult run = make_tiles_from(dir, "screen.bin");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> mine = read_file_bytes(dir + "/mine.bf4");
    ASSERT_EQ(mine.size(), 330u);
    for (size_t tile = 0; tile < 5; ++tile)
        for (size_t row = 0; row < 16; ++row)
            for (size_t k = 0; k < 4; ++k)
                ASSERT_EQ(mine[10 + tile * 64 + row * 4 + k], dump[row * 256 + tile * 4 + k]);
    EXPECT_EQ(run.screen, dump);  // make-tiles mode draws nothing
}

struct RefusedScreenCase {
    const char* name;
    const char* why;
};

TEST(MakeTiles, PowerOnScreenThatWillNotDoStopsTheProgramBeforeItStarts)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/short.bin", std::vector<uint8_t>(100, 0));
    ShadePicture strip = {80, 16, std::vector<uint8_t>(80 * 16, 1)};
    std::vector<uint8_t> png;
    ASSERT_EQ(shade_png_encode(strip, LCD_PALETTE, png), 1);
    write_file_bytes(dir + "/strip.png", png);
    std::vector<uint8_t> cut = painted_screen_png();
    cut.resize(cut.size() / 2);
    write_file_bytes(dir + "/cut.png", cut);
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0700), 0);
    write_file_bytes(dir + "/inflating.png", png_with_extra_data(640, 240, 8, 0, false, 1u << 30));
    const RefusedScreenCase cases[] = {
        {"short.bin", "100 bytes, neither a 65536-byte screen dump nor a 640 x 240 PNG"},
        {"strip.png", "a picture of 80 x 16 pixels; the screen is 640 x 240"},
        {"cut.png", "a damaged PNG picture"},
        {"inflating.png", "a damaged PNG picture (more image data than its 640 x 240 pixels need)"},
        {"missing.png", "No such file or directory"},
        {"pipe", "not a regular file"},
        {"folder", "not a regular file"},
    };
    for (const RefusedScreenCase& c : cases) {
        RunRequest request;
        request.program = POKURO_PROGRAM;
        request.args = {"/s", "mine"};
        request.dir = dir;
        request.env = {{"MG_SCREEN", c.name}};
        RunResult run = run_program(request);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        std::string start = std::string("pokuro: MG_SCREEN=") + c.name + ": " + c.why;
        EXPECT_EQ(run.err.compare(0, start.size(), start), 0) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_FALSE(file_exists(dir + "/mine.bf4")) << c.name;
    }
}

TEST(MakeTiles, ShippedSetsAreLoadedByName)
{
    Board board = first_deal(TEST_CLOCK);
    for (const std::string& set : built_tile_sets()) {
        std::string name = tile_set_name(set);
        std::string dir = make_temp_dir();
        std::vector<uint8_t> tiles = read_file_bytes(set);
        write_file_bytes(dir + "/" + name + ".bf4", tiles);
        RunResult run = run_pokuro(dir, {name}, "dump start\nesc\nq\n");
        ASSERT_EQ(run.status, 0) << name << ": " << run.out;
        std::vector<uint8_t> screen = dump_in(dir, "start");
        ASSERT_EQ(screen.size(), 65536u);
        // Every cell but the first, which the cursor covers.
        for (int16_t c = 0; c < BOARD_COLUMNS; ++c)
            for (int16_t r = c == 0 ? 1 : 0; r < BOARD_ROWS; ++r) {
                size_t kind = board.cells[r + BOARD_ROWS * c];
                for (size_t row = 0; row < 16; ++row)
                    for (size_t k = 0; k < 4; ++k)
                        ASSERT_EQ(screen[(16 * r + 16 + row) * 256 + 4 * c + 4 + k],
                                  tiles[10 + (kind - 1) * 64 + row * 4 + k])
                            << name << " cell " << c << "," << r;
            }
    }
}
