// Play in the test process: spawning with the preview, the fall threshold,
// the keys, landing and scoring, the menu and the end of a game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game.h"
#include "machine.h"
#include "run_program.h"
#include "screen.h"
#include "fixture_text.h"
#include "screen_check.h"
#include "machine_testing.h"
#include "text.h"
#include "well.h"
#include "zunbo_fixtures.h"

namespace {

std::vector<uint8_t> screen_copy()
{
    return std::vector<uint8_t>(machine_screen(), machine_screen() + MACHINE_SCREEN_BYTES);
}

// Whether the counter's picture there changes nothing, i.e. it is shown already.
bool number_shown(int16_t x, int16_t y, int32_t value)
{
    // Painting the number again over a copy of the screen changes no pixel when it is shown
    // already. The area compared is 40 by 16 pixels, five characters of the 8 by 16 font set in
    // SetUp.
    std::vector<uint8_t> expected = screen_copy();
    paint_number(expected.data(), x, y, value);
    return count_differences(expected.data(), machine_screen(), x, y, x + 39, y + 15) == 0;
}

// The same for a line of text, by its name in the labels fixture.
bool label_shown(int16_t x, int16_t y, const char* name)
{
    std::vector<uint8_t> expected = screen_copy();
    paint_label(expected.data(), x, y, name);
    return count_differences(expected.data(), machine_screen(), 0, 0, 639, 239) == 0;
}

void post_text(const char* keys)
{
    for (const char* k = keys; *k; ++k)
        machine_test_post_key(static_cast<uint8_t>(*k));
}

// The well, the piece, next_piece and hi_score live outside the fixture and outlast a test. SetUp
// puts the well and hi_score right; tests get a piece through place_t or a spawn, and set
// next_piece themselves where they spawn.
class ZunboGame : public ::testing::Test {
protected:
    Game game{};

    // Several table tests also call this by hand for a fresh state per case, so it has to work
    // when repeated within one test.
    void SetUp() override
    {
        machine_test_reset();
        font_init(8, 16);
        std::memset(well.cells, 0, sizeof well.cells);
        start_game(game);
        hi_score = 0;
    }

    // A T at (3, 5) in the empty well, as a shift or turn would leave it.
    void place_t()
    {
        // start_game leaves landed at 1, so it is cleared here for a piece in play. A failed
        // ASSERT leaves this helper, not the test that called it.
        game.landed = 0;
        std::memcpy(piece.cells, piece_shapes[KIND_T], sizeof piece.cells);
        piece.x = 3;
        piece.y = 5;
        piece.shade = 3;
        ASSERT_EQ(place_piece(3, 5, 3, 0), 1);
    }
};

TEST_F(ZunboGame, StartOfAGame)
{
    well_cell(2, 2) = 1;
    fill_rect(0, 0, 639, 239, 2);
    game = {7, 8, 9, 0};
    start_game(game);
    EXPECT_EQ(game.lines, 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.passes, 0u);
    EXPECT_EQ(game.landed, 1);
    EXPECT_EQ(well_cell(2, 2), 0);
    const uint8_t* s = machine_screen();
    EXPECT_TRUE(region_is(s, 64, 20, 164, 220, 0));
    // The screen was filled with 2 beforehand, so these four lines, one pixel outside the well,
    // show that the clearing stops at its edge.
    EXPECT_TRUE(region_is(s, 63, 20, 63, 220, 2));
    EXPECT_TRUE(region_is(s, 165, 20, 165, 220, 2));
    EXPECT_TRUE(region_is(s, 64, 19, 164, 19, 2));
    EXPECT_TRUE(region_is(s, 64, 221, 164, 221, 2));
}

TEST_F(ZunboGame, FirstSpawnDrawsTwiceAndShowsThePreview)
{
    // With -1 no piece is waiting, so the first spawn draws both the piece and the one after it;
    // the second spawn takes the waiting piece and draws one more.
    next_piece = -1;
    std::vector<int16_t> kinds = piece_sequence(4321, 3);
    int16_t first = kinds[0], second = kinds[1], third = kinds[2];
    // Seeded again after piece_sequence, so that the spawns draw the three kinds it foretold.
    std::srand(4321);
    // Colour under the preview makes its clearing visible; the copy has to be taken after this and
    // before the spawn.
    fill_rect(170, 30, 240, 90, 1);
    std::vector<uint8_t> expected = screen_copy();
    ASSERT_EQ(spawn_piece(), 1);
    EXPECT_EQ(std::memcmp(piece.cells, piece_shapes[first], sizeof piece.cells), 0);
    EXPECT_EQ(piece.shade, piece_shade(first));
    EXPECT_EQ(piece.x, 3);
    EXPECT_EQ(piece.y, 0);
    EXPECT_EQ(next_piece, second);
    for (const PieceCell& cell : piece.cells)
        EXPECT_EQ(well_cell(3 + cell.dx, cell.dy), 1);

    // The preview box: cleared, then the next shape in the occupied look.
    paint_preview(expected.data(), second);
    EXPECT_EQ(count_differences(expected.data(), machine_screen(), 170, 30, 240, 90), 0);

    ASSERT_EQ(shift_piece(0, 5), 1);  // out of the way of the next one
    ASSERT_EQ(spawn_piece(), 1);
    EXPECT_EQ(std::memcmp(piece.cells, piece_shapes[second], sizeof piece.cells), 0);
    EXPECT_EQ(next_piece, third);
}

TEST_F(ZunboGame, SpawnWithoutRoomStoresAndDrawsNothing)
{
    next_piece = 0;
    well_cell(4, 1) = 2;  // every shape has a cell there
    std::vector<uint8_t> before = screen_copy();
    EXPECT_EQ(spawn_piece(), 0);
    int16_t occupied = 0;
    for (int8_t cell : well.cells)
        occupied += cell != 0;
    EXPECT_EQ(occupied, 1);
    // Only the preview box changed.
    EXPECT_EQ(count_differences(before.data(), machine_screen(), 0, 0, 639, 35), 0);
    // Together the three comparisons leave x from 174 and y from 36 to 86 as the area that may
    // change.
    EXPECT_EQ(count_differences(before.data(), machine_screen(), 0, 87, 639, 239), 0);
    EXPECT_EQ(count_differences(before.data(), machine_screen(), 0, 0, 173, 239), 0);
}

TEST_F(ZunboGame, FallThreshold)
{
    // The values follow 6000 - 600 * (lines / 10) in whole tens: 19 lines give 5400 and 99 give
    // 600. From 100 on the threshold stays at 0 instead of going negative.
    const struct {
        int16_t lines;
        int32_t threshold;
    } cases[] = {{0, 6000}, {9, 6000}, {10, 5400}, {19, 5400}, {50, 3000},
                 {99, 600}, {100, 0},  {109, 0},   {1000, 0},  {32767, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(fall_threshold(c.lines), c.threshold) << c.lines;
}

TEST_F(ZunboGame, FallStepCountsPassesToTheThreshold)
{
    place_t();
    game.lines = 95;  // 600 passes a row
    // 95 lines make nine full tens, 6000 - 5400 = 600. Pass 599 must still leave the piece alone;
    // pass 600 moves it and restarts the count.
    for (int i = 0; i < 599; ++i)
        fall_step(game);
    EXPECT_EQ(piece.y, 5);
    EXPECT_EQ(game.passes, 599u);
    fall_step(game);
    EXPECT_EQ(piece.y, 6);
    EXPECT_EQ(game.passes, 0u);
    EXPECT_EQ(game.landed, 0);
}

TEST_F(ZunboGame, FallStepEveryPassFromHundredRows)
{
    place_t();
    game.lines = 100;
    // At a threshold of 0 a pass is a row, so 12 passes go from 5 to 17. The two after that are a
    // last row to 18 and a pass with no room below, by which the piece has landed.
    for (int i = 0; i < 12; ++i)
        fall_step(game);
    EXPECT_EQ(piece.y, 17);
    EXPECT_EQ(game.landed, 0);
    fall_step(game);
    fall_step(game);
    EXPECT_EQ(piece.y, 18);
    EXPECT_EQ(game.landed, 1);
}

TEST_F(ZunboGame, KeyTable)
{
    // The memcmp below also compares order, so the cells stand as a turn of the T leaves them, not
    // sorted by row.
    const PieceCell turned_1[4] = {{2, 2}, {1, 1}, {2, 1}, {2, 0}};
    const PieceCell turned_2[4] = {{1, -1}, {2, 0}, {1, 0}, {1, 1}};
    // An m earns 1 point even at the bottom, where it lands the piece instead of moving it, while
    // a space earns the rows fallen: from 5 to 18 is 13, from 18 none. The last code has the low
    // byte of 'J', so it would move the piece left if codes were cut to a byte.
    const struct {
        KeyCode key;
        int16_t start_y;
        int16_t dx, dy;
        int16_t turn;  // 0 none, else the direction the cells show
        int16_t points;
        int16_t landed;
    } cases[] = {
        {'j', 5, -1, 0, 0, 0, 0},
        {'J', 5, -1, 0, 0, 0, 0},
        {KEY_LEFT, 5, -1, 0, 0, 0, 0},
        {'l', 5, 1, 0, 0, 0, 0},
        {'L', 5, 1, 0, 0, 0, 0},
        {KEY_RIGHT, 5, 1, 0, 0, 0, 0},
        {'k', 5, 0, 0, 1, 0, 0},
        {'K', 5, 0, 0, 1, 0, 0},
        {'z', 5, 0, 0, 1, 0, 0},
        {'Z', 5, 0, 0, 1, 0, 0},
        {KEY_UP, 5, 0, 0, 1, 0, 0},
        {'x', 5, 0, 0, 2, 0, 0},
        {'X', 5, 0, 0, 2, 0, 0},
        {'m', 5, 0, 1, 0, 1, 0},
        {'M', 5, 0, 1, 0, 1, 0},
        {KEY_DOWN, 5, 0, 1, 0, 1, 0},
        {'m', 18, 0, 0, 0, 1, 1},
        {' ', 5, 0, 13, 0, 13, 1},
        {' ', 18, 0, 0, 0, 0, 1},
        {KEY_NONE, 5, 0, 0, 0, 0, 0},
        {'a', 5, 0, 0, 0, 0, 0},
        {0x4B00, 5, 0, 0, 0, 0, 0},
        {0x004A + 0x100, 5, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        place_t();
        if (c.start_y != 5) {
            ASSERT_EQ(shift_piece(0, c.start_y - 5), 1);
        }
        // Starting from 10 shows that points are added to the score, not put in its place.
        game.score = 10;
        EXPECT_EQ(key_step(game, c.key), GAME_GOES_ON) << std::hex << c.key;
        EXPECT_EQ(piece.x, 3 + c.dx) << std::hex << c.key;
        EXPECT_EQ(piece.y, c.start_y + c.dy) << std::hex << c.key;
        const PieceCell* cells = c.turn == 1 ? turned_1 : c.turn == 2 ? turned_2 : piece_shapes[KIND_T];
        EXPECT_EQ(std::memcmp(piece.cells, cells, sizeof piece.cells), 0) << std::hex << c.key;
        EXPECT_EQ(game.score, 10 + c.points) << std::hex << c.key;
        EXPECT_EQ(game.landed, c.landed) << std::hex << c.key;
    }
}

TEST_F(ZunboGame, ScoreStopsAtTheTop)
{
    place_t();
    // The drop is worth 13, and 32760 + 13 = 32773 does not fit an int16_t, so the score is held
    // at 32767. The m later tries one point more from the very top.
    game.score = 32760;
    key_step(game, ' ');
    EXPECT_EQ(game.score, 32767);
    game.score = 32767;
    key_step(game, 'm');
    EXPECT_EQ(game.score, 32767);
}

void fill_bottom_rows(int16_t count)
{
    // Rows count from the top, so a count of 2 fills rows 18 and 19, and 0 fills none.
    for (int16_t r = 20 - count; r < 20; ++r)
        for (int16_t c = 0; c < WELL_COLUMNS; ++c)
            well_cell(c, r) = 2;
}

TEST_F(ZunboGame, LandingScoresRemovedRows)
{
    // Removing 0 to 4 rows at once earns 0, 50, 100, 300 or 1200, added to the score: 7 + 100 =
    // 107. In the last case both sums, 32769 lines and 33200 points, are held at 32767.
    const struct {
        int16_t rows;
        int16_t lines_before, score_before;
        int16_t lines_after, score_after;
    } cases[] = {
        {0, 3, 40, 3, 40},   {1, 0, 0, 1, 50},   {2, 0, 7, 2, 107},
        {3, 10, 0, 13, 300}, {4, 0, 0, 4, 1200}, {4, 32765, 32000, 32767, 32767},
    };
    for (const auto& c : cases) {
        SetUp();
        next_piece = 1;
        // The record shown stays 4321 even where the score passes it; end_game is what raises it.
        hi_score = 4321;
        fill_bottom_rows(c.rows);
        game.lines = c.lines_before;
        game.score = c.score_before;
        EXPECT_EQ(landing_step(game), 1);
        EXPECT_EQ(game.landed, 0);
        EXPECT_EQ(game.lines, c.lines_after) << c.rows;
        EXPECT_EQ(game.score, c.score_after) << c.rows;
        EXPECT_TRUE(number_shown(384, 128, c.lines_after)) << c.rows;
        EXPECT_TRUE(number_shown(384, 144, c.score_after)) << c.rows;
        EXPECT_TRUE(number_shown(384, 160, 4321)) << c.rows;
        EXPECT_EQ(well_cell(4, 0), 1) << "the next piece came in";
    }
}

TEST_F(ZunboGame, NegativeRecordShowsItsLowDigits)
{
    next_piece = 1;
    hi_score = -1;
    landing_step(game);
    EXPECT_TRUE(number_shown(384, 160, -1));
    // Taken as unsigned 32-bit, -1 is 4294967295, and its last five digits fill the counter, so
    // both numbers give the same picture.
    EXPECT_TRUE(number_shown(384, 160, 67295));
}

TEST_F(ZunboGame, EscMenuChoices)
{
    const struct {
        const char* keys;
        int16_t outcome;
    } cases[] = {{"q", 0}, {"Q", 0}, {"s", 1}, {"S", 1}, {"a", GAME_GOES_ON}, {" ", GAME_GOES_ON}};
    for (const auto& c : cases) {
        SetUp();
        place_t();
        // The key is posted first because the menu reads it inside key_step, before that returns.
        post_text(c.keys);
        EXPECT_EQ(key_step(game, KEY_ESC), c.outcome) << c.keys;
        EXPECT_EQ(machine_test_pending_bytes(), 0) << c.keys;
        // After quit or restart the menu text is still on the screen; going on must take it off
        // again.
        bool menu_left = c.outcome == GAME_GOES_ON;
        EXPECT_EQ(label_shown(70, 120, "quit"), !menu_left) << c.keys;
        EXPECT_EQ(label_shown(70, 136, "restart"), !menu_left) << c.keys;
        EXPECT_EQ(label_shown(70, 152, "continue"), !menu_left) << c.keys;
        EXPECT_EQ(piece.y, 5) << "a key that leaves the menu does nothing else";
    }
}

// end_game works on zunbo.scr in the current directory, so these tests run in a temporary one.
// That directory is a setting of the whole process, so TearDown has to go back for the tests that
// follow.
class ZunboGameEnd : public ZunboGame {
protected:
    std::string home;
    std::string folder;

    void SetUp() override
    {
        ZunboGame::SetUp();
        char* here = getcwd(nullptr, 0);
        home = here;
        std::free(here);
        folder = make_temp_dir();
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(home.c_str()), 0);
    }
};

TEST_F(ZunboGameEnd, RecordRaisedOnlyWhenBeaten)
{
    // An equal score does not beat the record, and the comparison is signed: 0 beats -5.
    const struct {
        int16_t record, score;
        bool beaten;
    } cases[] = {{100, 150, true}, {100, 100, false}, {100, 99, false}, {-5, 0, true}, {0, 32767, true}};
    for (const auto& c : cases) {
        // A file left by the case before could hide a missing write, or fail the check that none
        // was made.
        std::remove("zunbo.scr");
        machine_test_reset();
        hi_score = c.record;
        post_text("xs");
        EXPECT_EQ(end_game(c.score), 1);
        EXPECT_EQ(hi_score, c.beaten ? c.score : c.record);
        std::vector<uint8_t> file = read_file_bytes("zunbo.scr");
        // The file is the score as two bytes, low byte first: 150 is 0x96 0x00 and 32767 is 0xFF
        // 0x7F.
        if (c.beaten)
            EXPECT_EQ(file, (std::vector<uint8_t>{static_cast<uint8_t>(c.score & 0xFF),
                                                  static_cast<uint8_t>((c.score >> 8) & 0xFF)}));
        else
            EXPECT_FALSE(file_exists("zunbo.scr"));
        EXPECT_EQ(label_shown(82, 88, "hiscore"), c.beaten) << c.score;
        EXPECT_TRUE(label_shown(70, 120, "game over"));
        EXPECT_TRUE(label_shown(70, 136, "new game"));
        EXPECT_TRUE(label_shown(70, 152, "quit"));
    }
}

TEST_F(ZunboGameEnd, PromptTakesOnlyQOrS)
{
    // Other keys are read and dropped until one counts, and what follows it stays unread: in "ax
    // 1sq" the s answers and the q is left.
    const struct {
        const char* keys;
        int16_t outcome;
        int32_t left;  // console bytes not read
    } cases[] = {{"q", 0, 0}, {"Q", 0, 0}, {"s", 1, 0}, {"ax 1sq", 1, 1}, {"\x1bQs", 0, 1}};
    for (const auto& c : cases) {
        machine_test_reset();
        hi_score = 10;
        post_text(c.keys);
        EXPECT_EQ(end_game(5), c.outcome) << c.keys;
        EXPECT_EQ(machine_test_pending_bytes(), c.left) << c.keys;
    }
}

// A record that cannot be saved still counts and shows.
TEST_F(ZunboGameEnd, UnwritableScoreFileStillRaisesTheRecord)
{
    // A directory under the file's name makes the write fail even for root, whom file permissions
    // would not stop.
    ASSERT_EQ(mkdir("zunbo.scr", 0755), 0);
    hi_score = 3;
    post_text("q");
    EXPECT_EQ(end_game(40), 0);
    EXPECT_EQ(hi_score, 40);
    EXPECT_TRUE(label_shown(82, 88, "hiscore"));
    EXPECT_EQ(folder_entries("."), std::vector<std::string>{"zunbo.scr"}) << "nothing left beside it";
    rmdir("zunbo.scr");
}

}  // namespace
