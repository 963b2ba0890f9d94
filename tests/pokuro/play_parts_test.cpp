// The board picture, the cursor, the score file and the tile file, on the
// test's own headless machine.
#include "board.h"
#include "game.h"
#include "machine.h"
#include "score_file.h"
#include "screen.h"
#include "machine_testing.h"
#include "tile_file.h"
#include "tileset.h"

#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.h"
#include "screen_check.h"

namespace {

// Five tiles whose every byte tells tile, row and byte column apart.
void make_test_tiles()
{
    tileset_free(game_tiles);
    ASSERT_EQ(tileset_init(game_tiles, 16, 16, 5), 1);
    // The 320 bytes are 5 tiles of 16 rows of 4 bytes. Mod 256 the value grows by 7 per byte, 28
    // per row and 192 per tile, so tiles 0 to 3 start with 1, 193, 129 and 65.
    for (int32_t i = 0; i < 5 * 16 * 4; ++i)
        game_tiles.data[i] = uint8_t(i * 7 + 1);
}

uint8_t screen_byte(int16_t x, int16_t y)
{
    // A row takes 256 bytes of screen memory though only 160 of them, 640 pixels, are in view. One
    // byte holds four pixels, so x 64 to 67 all give byte 16.
    return machine_screen()[y * 256 + x / 4];
}

// Googletest builds a new fixture object and calls SetUp for each test, so no test finds score or
// tile files that another one wrote.
class Folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = make_temp_dir();
    }
    std::string path(const char* name) const
    {
        // Returned by value: a c_str() taken from it holds only until the end of the full
        // expression, which is enough for the calls below.
        return dir + "/" + name;
    }
    std::string dir;
};

}  // namespace

TEST(DrawBoard, DrawsTilesAndEmptiesEveryOtherCellOnly)
{
    machine_test_reset();
    make_test_tiles();
    // Shade 1 everywhere first, so that cells drawn empty (shade 0) can be told from pixels that
    // draw_board never touched.
    clear_screen(1);
    std::memset(tile_board.cells, 0, sizeof tile_board.cells);
    // Only the bottom row gets tiles, kinds 1 to 5 over and over. With 12 rows that is row 11,
    // whose pixels start at y = 11 * 16 + 16 = 192.
    for (int16_t c = 0; c < BOARD_COLUMNS; ++c)
        board_cell(c, BOARD_ROWS - 1) = uint8_t(c % 5 + 1);
    draw_board();
    // Kind k shows image k - 1, row by row, four bytes a row.
    for (int16_t c = 0; c < 5; ++c)
        for (int16_t r = 0; r < 16; ++r)
            for (int16_t k = 0; k < 4; ++k)
                ASSERT_EQ(screen_byte(int16_t(16 * c + 16 + 4 * k), int16_t(192 + r)),
                          game_tiles.data[c * 64 + r * 4 + k]);
    // The eleven empty rows above the tiles: x 16 to 16 + 20 * 16 - 1 = 335, y 16 to 191. The four
    // checks after it cover the border around the board, which must still have shade 1.
    EXPECT_TRUE(region_is(machine_screen(), 16, 16, 335, 191, 0));
    EXPECT_TRUE(region_is(machine_screen(), 0, 0, 639, 15, 1));
    EXPECT_TRUE(region_is(machine_screen(), 0, 208, 639, 239, 1));
    EXPECT_TRUE(region_is(machine_screen(), 0, 0, 15, 239, 1));
    EXPECT_TRUE(region_is(machine_screen(), 336, 0, 639, 239, 1));
    // game_tiles is shared by the whole test program, and the make_tiles test further down expects
    // it to be empty.
    tileset_free(game_tiles);
}

TEST(Cursor, InvertsTheFourCornersAndComesOffAgain)
{
    machine_test_reset();
    // On a blank screen the inverted pixels become shade 3, both bits set. The leftmost pixel has
    // the lowest two bits of a byte, so 0x3F marks the left three of four pixels and 0xFC the
    // right three.
    toggle_cursor(3, 2);
    // Cell (3, 2) starts at pixel (64, 48), byte 16 of row 48.
    const uint8_t expected_rows[16][4] = {
        {0xFF, 0, 0, 0xFF},
        {0x3F, 0, 0, 0xFC},
        {0x0F, 0, 0, 0xF0},
        {0x03, 0, 0, 0xC0},
        {0},
        {0},
        {0},
        {0},
        {0},
        {0},
        {0},
        {0},
        {0x03, 0, 0, 0xC0},
        {0x0F, 0, 0, 0xF0},
        {0x3F, 0, 0, 0xFC},
        {0xFF, 0, 0, 0xFF},
    };
    for (int16_t i = 0; i < 16; ++i)
        for (int16_t k = 0; k < 4; ++k)
            EXPECT_EQ(screen_byte(int16_t(64 + 4 * k), int16_t(48 + i)), expected_rows[i][k])
                << "row " << i << " byte " << k;
    // Counts over all of screen memory, the part out of view included. Eight of the sixteen rows
    // have a left and a right corner byte, which makes 16; one more would be a stray mark.
    int32_t inverted = 0;
    for (int32_t offset = 0; offset < MACHINE_SCREEN_BYTES; ++offset)
        inverted += machine_screen()[offset] != 0;
    EXPECT_EQ(inverted, 16);
    // Inverting twice gives the old pixels back, so the same call both draws the cursor and takes
    // it off.
    toggle_cursor(3, 2);
    EXPECT_TRUE(region_is(machine_screen(), 0, 0, 639, 239, 0));
}

struct CursorStep {
    int16_t from_column, from_row;
    int16_t column_step, row_step;
    int16_t to_column, to_row;
};

TEST(Cursor, MovesWithWrapAroundAndLeavesNoMark)
{
    // The board has 20 columns and 12 rows, so a step left from column 0 lands on 19 and a step up
    // from row 0 on 11. The step (1, 1) from (19, 11) wraps both ways at once.
    const CursorStep steps[] = {
        {0, 0, -1, 0, 19, 0}, {19, 0, 1, 0, 0, 0}, {0, 0, 0, -1, 0, 11}, {0, 11, 0, 1, 0, 0},
        {19, 11, 1, 1, 0, 0}, {5, 6, 1, 0, 6, 6},  {5, 6, 0, 1, 5, 7},   {5, 6, -1, -1, 4, 5},
    };
    for (const CursorStep& s : steps) {
        machine_test_reset();
        cursor_column = s.from_column;
        cursor_row = s.from_row;
        // The cursor has to be on screen before the move, because move_cursor takes it off the old
        // cell by inverting it again.
        toggle_cursor(cursor_column, cursor_row);
        move_cursor(s.column_step, s.row_step);
        EXPECT_EQ(cursor_column, s.to_column);
        EXPECT_EQ(cursor_row, s.to_row);
        // Takes the cursor off the cell where it should now be. The screen is blank only if
        // move_cursor cleared the old cell and drew on exactly this one.
        toggle_cursor(s.to_column, s.to_row);
        EXPECT_TRUE(region_is(machine_screen(), 0, 0, 639, 239, 0))
            << "from " << s.from_column << "," << s.from_row;
    }
}

struct ScoreFileCase {
    std::vector<uint8_t> bytes;
    int16_t score, rest;
};

TEST_F(Folder, ScoreFileSuppliesOnlyTheWholeFieldsItHolds)
{
    // The file is two signed 16-bit words, low byte first: score, then rest. Half a word counts as
    // absent, so 34 12 07 gives score 0x1234 and leaves rest at 240; bytes after the fourth are
    // ignored.
    const ScoreFileCase cases[] = {
        {{}, 0, 240},
        {{0x34}, 0, 240},
        {{0x34, 0x12}, 0x1234, 240},
        {{0x34, 0x12, 0x07}, 0x1234, 240},
        {{0x34, 0x12, 0x07, 0x00}, 0x1234, 7},
        {{0xFF, 0xFF, 0x00, 0x80}, -1, -32768},
        {{0x01, 0x00, 0x02, 0x00, 0x99}, 1, 2},
    };
    for (const ScoreFileCase& c : cases) {
        write_file_bytes(path("pokuro.scr"), c.bytes);
        // Starting values stand in for fields that the file lacks, so the caller must set both
        // before reading.
        int16_t score = 0, rest = 240;
        read_score_file(path("pokuro.scr").c_str(), score, rest);
        EXPECT_EQ(score, c.score) << c.bytes.size() << " bytes";
        EXPECT_EQ(rest, c.rest) << c.bytes.size() << " bytes";
    }
    int16_t score = 5, rest = 6;
    read_score_file(path("missing.scr").c_str(), score, rest);
    EXPECT_EQ(score, 5);
    EXPECT_EQ(rest, 6);
}

TEST_F(Folder, ScoreFileIsReplacedWholeWithNothingLeftBeside)
{
    // Worse records than the new ones (-16 and 32767), and two bytes more.
    write_file_bytes(path("pokuro.scr"), {0xF0, 0xFF, 0xFF, 0x7F, 9, 9});
    // -2 beats -16 and 300 beats 32767, so both records change. 300 is 0x012C, stored as 2C 01,
    // and the two surplus bytes must be gone.
    ASSERT_EQ(write_score_file(path("pokuro.scr").c_str(), -2, 300), 1);
    EXPECT_EQ(read_file_bytes(path("pokuro.scr")), (std::vector<uint8_t>{0xFE, 0xFF, 0x2C, 0x01}));
    // Any helper file used during the save must have been removed by the time it returns.
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"pokuro.scr"});
}

// Another game may have saved since this one read the file: each record
// in the file only ever gets better (higher score, fewer tiles left).
TEST_F(Folder, ScoreFileKeepsTheBetterOfEachRecord)
{
    // The two records are judged apart, so the saved pair may mix old and new: 106 from the file
    // with 200 from this game. A single byte is no whole score, so it does not count against 90.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        int16_t score, rest;
        std::vector<uint8_t> saved;
    } cases[] = {
        {"no file", {}, 90, 200, {90, 0, 200, 0}},
        {"better score in the file", {106, 0, 220, 0}, 90, 200, {106, 0, 200, 0}},
        {"fewer tiles left in the file", {10, 0, 150, 0}, 90, 200, {90, 0, 150, 0}},
        {"both better in the file", {106, 0, 150, 0}, 90, 200, {106, 0, 150, 0}},
        {"a file of the score alone", {106, 0}, 90, 200, {106, 0, 200, 0}},
        {"a file of one byte", {106}, 90, 200, {90, 0, 200, 0}},
    };
    for (const auto& c : cases) {
        // Each case starts without the file left by the one before, so that an empty list means no
        // file at all rather than an empty one.
        std::remove(path("pokuro.scr").c_str());
        if (!c.file.empty())
            write_file_bytes(path("pokuro.scr"), c.file);
        EXPECT_EQ(write_score_file(path("pokuro.scr").c_str(), c.score, c.rest), 1) << c.name;
        EXPECT_EQ(read_file_bytes(path("pokuro.scr")), c.saved) << c.name;
    }
}

// Games saving at the same moment take turns, so none loses another's record.
TEST_F(Folder, ScoreSavesRacingLoseNoRecord)
{
    const int GAMES = 8;
    const int SAVES = 40;
    std::vector<pid_t> games;
    for (int game = 0; game < GAMES; ++game) {
        // Each child saves scores game * 40 to game * 40 + 39, so all 320 saves differ and only
        // the last save of game 7 holds both best records.
        pid_t child = fork();
        if (child == 0) {
            for (int i = 0; i < SAVES; ++i)
                write_score_file(path("pokuro.scr").c_str(), int16_t(game * SAVES + i),
                                 int16_t(240 - game * SAVES - i));
            // _exit skips the exit handlers and buffered output that the child inherited from the
            // test process; those belong to the parent.
            _exit(0);
        }
        games.push_back(child);
    }
    // The file is final only when every child has ended.
    for (pid_t child : games)
        waitpid(child, nullptr, 0);
    // The best score is 8 * 40 - 1 = 319, bytes 3F 01, and the fewest tiles 240 - 319 = -79, bytes
    // B1 FF. A save that wrote back values read before the best one landed would show here.
    int16_t best = GAMES * SAVES - 1;
    int16_t fewest = int16_t(240 - best);
    EXPECT_EQ(read_file_bytes(path("pokuro.scr")),
              (std::vector<uint8_t>{uint8_t(best), uint8_t(best >> 8), uint8_t(fewest),
                                    uint8_t(fewest >> 8)}));
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"pokuro.scr"});
}

TEST_F(Folder, ScoreFileThatCannotBeMadeKeepsNothing)
{
    EXPECT_EQ(write_score_file(path("no-such-folder/pokuro.scr").c_str(), 1, 2), 0);
    EXPECT_FALSE(file_exists(path("no-such-folder")));
}

TEST_F(Folder, MakeTilesSavesTheStripAtTheTopLeft)
{
    machine_test_reset();
    uint8_t* screen = machine_screen();
    // The row number is added because 256 * 13 is a multiple of 256: without it all rows would be
    // alike, and a strip taken from the wrong row would pass.
    for (int32_t offset = 0; offset < MACHINE_SCREEN_BYTES; ++offset)
        screen[offset] = uint8_t(offset * 13 + offset / 256);
    std::vector<uint8_t> before(screen, screen + MACHINE_SCREEN_BYTES);
    ASSERT_EQ(make_tiles(path("strip.bf4").c_str()), 1);
    std::vector<uint8_t> file = read_file_bytes(path("strip.bf4"));
    // A header of 10 bytes and 5 tiles of 64 bytes each.
    ASSERT_EQ(file.size(), 330u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 10),
              (std::vector<uint8_t>{0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 5, 0}));
    // Tile i is the 16 x 16 square at (16i, 0): bytes 4i to 4i + 3 of rows 0-15.
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t r = 0; r < 16; ++r)
            for (int32_t k = 0; k < 4; ++k)
                ASSERT_EQ(file[10 + i * 64 + r * 4 + k], before[r * 256 + 4 * i + k])
                    << "tile " << i << " row " << r;
    // Saving only reads the screen, and it must not leave the strip loaded as the game's tiles
    // either.
    EXPECT_EQ(std::vector<uint8_t>(screen, screen + MACHINE_SCREEN_BYTES), before);
    EXPECT_EQ(game_tiles.count, 0);
    EXPECT_EQ(game_tiles.data, nullptr);
}

struct TileFileCase {
    const char* name;
    int16_t width, height, count;
    // Bytes really written after the header, which may be more or fewer than width, height and
    // count call for.
    int32_t image_bytes;
    int16_t loads;
};

TEST_F(Folder, LoadTilesTakesOnlySetsTheBoardCanDraw)
{
    // Accepted are 16 x 16 sets of five tiles or more with a full image block. Ten 16 x 8 tiles
    // also fill 320 bytes yet are refused, so the total size alone does not decide.
    const TileFileCase cases[] = {
        {"five 16 x 16 tiles", 16, 16, 5, 320, 1},
        {"six tiles", 16, 16, 6, 384, 1},
        {"extra bytes after the block", 16, 16, 5, 400, 1},
        {"four tiles", 16, 16, 4, 256, 0},
        {"one tile", 16, 16, 1, 64, 0},
        {"8 x 8 tiles", 8, 8, 5, 80, 0},
        {"32 x 16 tiles", 32, 16, 5, 640, 0},
        {"16 x 8 tiles", 16, 8, 10, 320, 0},
        {"block shorter than the header says", 16, 16, 5, 319, 0},
    };
    for (const TileFileCase& c : cases) {
        std::vector<uint8_t> bytes = {
            0x42, 0x46, 0x34, 0x1A, uint8_t(c.width), 0, uint8_t(c.height), 0, uint8_t(c.count), 0};
        for (int32_t i = 0; i < c.image_bytes; ++i)
            bytes.push_back(uint8_t(i));
        write_file_bytes(path("t.bf4"), bytes);
        EXPECT_EQ(load_tiles(path("t.bf4").c_str()), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(game_tiles.count, c.count) << c.name;
            // Byte 319 is the last one of the fifth tile, so the block was read to its end.
            EXPECT_EQ(game_tiles.data[319], uint8_t(319 & 0xFF)) << c.name;
        } else {
            EXPECT_EQ(game_tiles.data, nullptr) << c.name;
        }
        // Without this the next refused case could find the tiles of the last accepted one and
        // fail its null check.
        tileset_free(game_tiles);
    }
    EXPECT_EQ(load_tiles(path("missing.bf4").c_str()), 0);
    EXPECT_EQ(game_tiles.data, nullptr);
}
