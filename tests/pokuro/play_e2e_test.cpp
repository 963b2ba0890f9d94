// Whole games of the built pokuro: key scripts with the screens, files and
// exit statuses they must leave.
#include <sys/stat.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "pokuro_run.h"
#include "screen_check.h"

namespace {

// What a screen should show at the start of a game on this board.
std::vector<uint8_t> start_screen(const Board& board, int16_t hi_rest = 240, int16_t hi_score = 0)
{
    // The expect_ calls draw one after another on a shared expected screen, and expected_screen()
    // hands over the result. The cursor comes after the board because it inverts what is already
    // there. The defaults are the records shown when there is no score file.
    expect_title_screen();
    expect_counters(240, 0, hi_rest, hi_score);
    expect_board(board);
    expect_cursor({0, 0});
    return expected_screen();
}

// Adds to the expected screen the lines that each finished game shows. "hiscore" and "all clear"
// depend on the game, so the tests add those themselves.
void expect_game_over_lines()
{
    expect_label(132, 112, "game over");
    expect_label(132, 128, "start again");
    expect_label(132, 144, "quit");
}

}  // namespace

TEST(Play, StartShowsTheDealTheCountersAndTheCursor)
{
    std::string folder = folder_with_tiles();
    RunResult run = run_pokuro(folder, {}, "dump start\nesc\nq\n");
    EXPECT_EQ(run.status, 0);
    Board deal = first_deal(TEST_CLOCK);
    std::vector<uint8_t> start = dump_in(folder, "start");
    EXPECT_EQ(screen_difference(start, start_screen(deal)), "");
    // The cursor's first row inverts pixels 0-3 and 12-15 of the top-left cell.
    std::vector<uint8_t> tile = read_file_bytes(POKURO_TILE_FILE);
    // Tile images follow a 10-byte header, 64 bytes each, and kinds count from 1: the image of
    // kind 3 starts at 10 + 2 * 64 = 138.
    int32_t image = 10 + (deal.cells[0] - 1) * 64;
    EXPECT_EQ(start[16 * 256 + 4], tile[image] ^ 0xFF);
    EXPECT_EQ(start[16 * 256 + 5], tile[image + 1]);
    EXPECT_EQ(start[16 * 256 + 7], tile[image + 3] ^ 0xFF);
}

// The keys start from the top left cell of a new game; cursor is the column and row where they
// must end.
struct CursorCase {
    const char* keys;
    Cell cursor;
};

// All cases share one run. Each leaves its own dump and then restarts through the Esc menu, which
// puts the cursor back at the top left for the next case. The last case presses keys that must do
// nothing.
TEST(Play, CursorWrapsAtEveryEdge)
{
    const CursorCase cases[] = {
        {"left\n", {19, 0}},
        {"up\n", {0, 11}},
        {"left\nup\n", {19, 11}},
        {"left\nup\nright\ndown\n", {0, 0}},
        {"right\nright\ndown\n", {2, 1}},
        {"0x0041\nz\nenter\n", {0, 0}},
    };
    const size_t count = sizeof cases / sizeof cases[0];
    std::string folder = folder_with_tiles();
    std::string keys;
    for (size_t i = 0; i < count; ++i)
        keys += cases[i].keys + ("dump after" + std::to_string(i)) + "\nesc\ns\n";
    // The last case has restarted too, so one more game is open and has to be left through the
    // menu.
    RunResult run = run_pokuro(folder, {}, keys + "esc\nq\n");
    EXPECT_EQ(run.status, 0);
    // Every case starts a new game, so the deals follow one another.
    for (size_t i = 0; i < count; ++i) {
        expect_title_screen();
        expect_counters(240, 0, 240, 0);
        // Deals count from 1, so case 0 is checked against the first deal and case 5 against the
        // sixth.
        expect_board(dealt_board(TEST_CLOCK, int16_t(i + 1)));
        expect_cursor(cases[i].cursor);
        EXPECT_EQ(
            screen_difference(dump_in(folder, ("after" + std::to_string(i)).c_str()), expected_screen()),
            "")
            << cases[i].keys;
    }
}

// Each half compares a dump taken with the cursor already on the cell against one taken after
// space, so the arrow keys that lead there cannot show up as a difference.
TEST(Play, SpaceOnALoneTileOrAnEmptyCellChangesNothing)
{
    Plan plan = plan_game(TEST_CLOCK);
    ASSERT_FALSE(plan.moves.empty());
    Board deal = first_deal(TEST_CLOCK);
    Cell lone = lone_tile(deal);
    // A negative column means that the deal has no lone tile to try.
    ASSERT_GE(lone.column, 0);
    Cell cursor = {0, 0};
    std::string keys = keys_for_move(cursor, lone);
    // The script of a move ends in "space\n", six characters. Inserting before them puts the dump
    // between the last arrow key and the space.
    keys.insert(keys.size() - 6, "dump lone_before\n");
    // The planned move still fits, since the space on the lone tile must have left the deal as it
    // was. Its keys set out from the lone tile, where cursor now stands.
    keys += "dump lone_after\n" + keys_for_move(cursor, plan.moves[0]);
    // The first move empties the top cell of some column.
    Plan first = replay(TEST_CLOCK, {plan.moves[0]});
    // Column -1 stands for not found; the search stops at the first column whose row 0 is empty.
    Cell empty = {-1, -1};
    for (int16_t c = 0; c < BOARD_COLUMNS && empty.column < 0; ++c)
        if (first.end.cells[BOARD_ROWS * c] == 0)
            empty = {c, 0};
    ASSERT_GE(empty.column, 0);
    std::string to_empty = keys_for_move(cursor, empty);
    to_empty.insert(to_empty.size() - 6, "dump empty_before\n");
    // to_empty already ends with a space, so the empty cell gets two before the second dump.
    keys += to_empty + "space\ndump empty_after\nesc\nq\n";

    std::string folder = folder_with_tiles();
    RunResult run = run_pokuro(folder, {}, keys);
    EXPECT_EQ(run.status, 0);
    std::vector<uint8_t> lone_before = dump_in(folder, "lone_before");
    // Without the size check two empty dumps would count as equal screens.
    ASSERT_EQ(lone_before.size(), 65536u);
    EXPECT_EQ(screen_difference(dump_in(folder, "lone_after"), lone_before), "");
    std::vector<uint8_t> empty_before = dump_in(folder, "empty_before");
    ASSERT_EQ(empty_before.size(), 65536u);
    EXPECT_EQ(screen_difference(dump_in(folder, "empty_after"), empty_before), "");
}

// Three moves are played in one run with a dump after each. A replay of the first i + 1 moves
// gives the board, score and number of removed tiles that dump i must show.
TEST(Play, MoveRedrawsTheBoardTheCursorAndTheCounters)
{
    Plan plan = plan_game(TEST_CLOCK);
    ASSERT_GE(plan.moves.size(), 3u);
    std::vector<Cell> moves(plan.moves.begin(), plan.moves.begin() + 3);
    std::string keys;
    Cell cursor = {0, 0};
    for (size_t i = 0; i < moves.size(); ++i)
        keys += keys_for_move(cursor, moves[i]) + "dump move" + std::to_string(i) + "\n";
    std::string folder = folder_with_tiles();
    RunResult run = run_pokuro(folder, {}, keys + "esc\nq\n");
    EXPECT_EQ(run.status, 0);
    for (size_t i = 0; i < moves.size(); ++i) {
        Plan after = replay(TEST_CLOCK, std::vector<Cell>(moves.begin(), moves.begin() + i + 1));
        expect_title_screen();
        // removed and score cover the moves from the start of the game, not just the last one, so
        // the first counter is the number of tiles still on the board.
        expect_counters(int16_t(240 - after.removed), after.score, 240, 0);
        expect_board(after.end);
        // A move leaves the cursor on the cell where space was pressed, even if that cell is now
        // empty.
        expect_cursor(moves[i]);
        EXPECT_EQ(
            screen_difference(dump_in(folder, ("move" + std::to_string(i)).c_str()), expected_screen()),
            "")
            << "after move " << i;
    }
}

TEST(Play, EscMenuThenAnotherKeyRedrawsTheBoardAndGoesOn)
{
    Plan plan = plan_game(TEST_CLOCK);
    ASSERT_FALSE(plan.moves.empty());
    Cell cursor = {0, 0};
    // The first space makes the move; the one after Esc is merely some key other than q and s, and
    // closes the menu. It must not count as a move, which the dumps "back" and "moved" would show.
    std::string keys = keys_for_move(cursor, plan.moves[0]) + "esc\ndump menu\nspace\ndump back\n" +
                       "right\ndump moved\nesc\nq\n";
    std::string folder = folder_with_tiles();
    RunResult run = run_pokuro(folder, {}, keys);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(file_exists(folder + "/pokuro.scr"));
    Plan after = replay(TEST_CLOCK, {plan.moves[0]});
    // The arrow wraps here as well: a move made in column 19 leads to column 0.
    Cell next = {int16_t((plan.moves[0].column + 1) % 20), plan.moves[0].row};

    expect_title_screen();
    expect_counters(int16_t(240 - after.removed), after.score, 240, 0);
    expect_board(after.end);
    expect_cursor(plan.moves[0]);
    expect_label(132, 112, "quit");
    expect_label(132, 128, "restart");
    expect_label(132, 144, "carry on");
    EXPECT_EQ(screen_difference(dump_in(folder, "menu"), expected_screen()), "");

    std::vector<uint8_t> back = dump_in(folder, "back");
    ASSERT_EQ(back.size(), 65536u);
    EXPECT_EQ(pixel_at(back.data(), 336, 100), 0);
    EXPECT_EQ(pixel_at(back.data(), 337, 100), 1);
    EXPECT_EQ(pixel_at(back.data(), 100, 208), 0);
    EXPECT_EQ(pixel_at(back.data(), 100, 209), 1);
    expect_title_screen();
    expect_counters(int16_t(240 - after.removed), after.score, 240, 0);
    // Has to come before the board and the cursor, which lie inside the cleared area and would be
    // wiped by it.
    expect_blank(16, 16, 336, 208);
    expect_board(after.end);
    expect_cursor(plan.moves[0]);
    EXPECT_EQ(screen_difference(back, expected_screen()), "");
    // Drawing the cursor a second time on the same cell inverts it back and so removes it. The
    // expected screen from "back" thus becomes the one for "moved" without being built anew.
    expect_cursor(plan.moves[0]);
    expect_cursor(next);
    EXPECT_EQ(screen_difference(dump_in(folder, "moved"), expected_screen()), "");
}

// Both letter cases must quit. The game is abandoned, not finished, so no records are written.
TEST(Play, EscThenQuitEndsWithAClearScreenAndNoScoreFile)
{
    for (const char* quit : {"q", "Q"}) {
        std::string folder = folder_with_tiles();
        RunResult run = run_pokuro(folder, {}, std::string("esc\n") + quit + "\n");
        EXPECT_EQ(run.status, 0) << quit;
        EXPECT_EQ(run.out, "") << quit;
        // region_is gets a bare pointer, so the length must be known to be right before it reads.
        ASSERT_EQ(run.screen.size(), 65536u);
        EXPECT_TRUE(region_is(run.screen.data(), 0, 0, 639, 239, 0)) << quit;
        EXPECT_FALSE(file_exists(folder + "/pokuro.scr")) << quit;
    }
}

TEST(Play, EscThenRestartDealsAgainFromTheGeneratorAndKeepsTheRecords)
{
    std::string folder = folder_with_tiles();
    // Two 16-bit numbers, low byte first: score 7, then 200 tiles left. start_screen takes them
    // the other way round, the rest before the score.
    write_file_bytes(folder + "/pokuro.scr", {7, 0, 200, 0});
    RunResult run = run_pokuro(folder, {}, "esc\ns\ndump second\nesc\nq\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        screen_difference(dump_in(folder, "second"), start_screen(dealt_board(TEST_CLOCK, 2), 200, 7)),
        "");
    EXPECT_EQ(read_file_bytes(folder + "/pokuro.scr"), (std::vector<uint8_t>{7, 0, 200, 0}));
}

// Plays the planned game to its end with no score file in the folder, then checks the screen, the
// keys that must be ignored, the new file and the cleared screen on exit.
TEST(Play, GameEndsThroughMovesAndWritesTheRecords)
{
    Plan plan = plan_game(TEST_CLOCK);
    // These conditions keep the game an ordinary one: some tiles go but not all, so no clearing
    // bonus comes in, and a score above 0 beats the empty record, which is what brings up
    // "hiscore".
    ASSERT_GT(plan.removed, 0);
    ASSERT_LT(plan.removed, 240);
    ASSERT_GT(plan.score, 0);
    std::string folder = folder_with_tiles();
    // At game over Esc, space and the arrows do nothing; q quits.
    RunResult run = run_pokuro(
        folder, {}, keys_for_moves(plan.moves) + "dump over\nesc\nspace\nup\nleft\ndump still\nq\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    expect_title_screen();
    expect_counters(int16_t(240 - plan.removed), plan.score, 240, 0);
    expect_board(plan.end);
    expect_cursor(plan.moves.back());
    expect_label(144, 96, "hiscore");
    expect_game_over_lines();
    std::vector<uint8_t> over = dump_in(folder, "over");
    EXPECT_EQ(screen_difference(over, expected_screen()), "");
    EXPECT_EQ(screen_difference(dump_in(folder, "still"), over), "");
    int16_t rest = int16_t(240 - plan.removed);
    // The file is the score and then the tiles left, each with its low byte first. A score of 300
    // would be stored as 44, 1.
    EXPECT_EQ(read_file_bytes(folder + "/pokuro.scr"),
              (std::vector<uint8_t>{uint8_t(plan.score), uint8_t(plan.score >> 8), uint8_t(rest),
                                    uint8_t(rest >> 8)}));
    ASSERT_EQ(run.screen.size(), 65536u);
    EXPECT_TRUE(region_is(run.screen.data(), 0, 0, 639, 239, 0));
}

// rewritten tells whether the score file must be replaced, hi_score_shown whether "hiscore" must
// appear. They differ when just the rest improves.
struct RecordCase {
    const char* name;
    int16_t old_score, old_rest;  // in the score file before the game
    bool rewritten;
    bool hi_score_shown;
};

TEST(Play, RecordsAreWrittenOnlyWhenOneImproves)
{
    Plan plan = plan_game(TEST_CLOCK);
    int16_t score = plan.score, rest = int16_t(240 - plan.removed);
    // Leaves room for the cases one off the result: score - 1 stays above 0 and rest + 1 below
    // 240, so neither turns into the value of a missing record.
    ASSERT_GT(score, 1);
    ASSERT_LT(rest, 239);
    // A higher score is better but a lower rest is. Equalling a record does not count as improving
    // it.
    const RecordCase cases[] = {
        {"both equalled", score, rest, false, false},
        {"both beaten before", int16_t(score + 1), int16_t(rest - 1), false, false},
        {"score beaten by one", int16_t(score - 1), rest, true, true},
        {"rest beaten by one, no message", score, int16_t(rest + 1), true, false},
        {"both beaten", 0, 240, true, true},
    };
    // The clock is the same in each case and so is the deal, which lets one script serve them all.
    std::string keys = keys_for_moves(plan.moves) + "dump over\nQ\n";
    for (const RecordCase& c : cases) {
        std::string folder = folder_with_tiles();
        std::string file = folder + "/pokuro.scr";
        std::vector<uint8_t> old_bytes = {uint8_t(c.old_score), uint8_t(c.old_score >> 8),
                                          uint8_t(c.old_rest), uint8_t(c.old_rest >> 8)};
        write_file_bytes(file, old_bytes);
        struct stat old_info;
        // Remembers the inode number. Replacing the file by a new one would change it even if the
        // bytes came out the same, so it shows a needless save that comparing contents would miss.
        ASSERT_EQ(stat(file.c_str(), &old_info), 0);
        RunResult run = run_pokuro(folder, {}, keys);
        EXPECT_EQ(run.status, 0) << c.name;
        // Each record is kept on its own: the file gets the higher score and the lower rest, even
        // if they come from different games.
        int16_t new_score = c.old_score > score ? c.old_score : score;
        int16_t new_rest = c.old_rest < rest ? c.old_rest : rest;
        std::vector<uint8_t> bytes = read_file_bytes(file);
        if (c.rewritten) {
            EXPECT_EQ(bytes, (std::vector<uint8_t>{uint8_t(new_score), uint8_t(new_score >> 8),
                                                   uint8_t(new_rest), uint8_t(new_rest >> 8)}))
                << c.name;
        } else {
            struct stat info;
            ASSERT_EQ(stat(file.c_str(), &info), 0);
            EXPECT_EQ(info.st_ino, old_info.st_ino) << c.name;
            EXPECT_EQ(bytes, old_bytes) << c.name;
        }
        // The record fields on screen keep what the game started with.
        expect_title_screen();
        expect_counters(rest, score, c.old_rest, c.old_score);
        expect_board(plan.end);
        expect_cursor(plan.moves.back());
        if (c.hi_score_shown)
            expect_label(144, 96, "hiscore");
        expect_game_over_lines();
        EXPECT_EQ(screen_difference(dump_in(folder, "over"), expected_screen()), "") << c.name;
    }
}

// Uses its own clock because the recorded moves fit just the deal that this clock gives. At game
// over s starts the next game directly, with no Esc before it.
TEST(Play, ClearingTheBoardEarnsTheBonusButTheScoreFieldKeepsItsValue)
{
    Plan plan = replay(ALL_CLEAR_CLOCK, ALL_CLEAR_MOVES);
    // If the moves no longer cleared the board, the expectations below would be meaningless, so
    // the test stops here.
    ASSERT_EQ(plan.removed, 240);
    std::string folder = folder_with_tiles();
    RunResult run =
        run_pokuro(folder, {}, keys_for_moves(ALL_CLEAR_MOVES) + "dump cleared\ns\ndump next\nesc\nq\n",
                   ALL_CLEAR_CLOCK);
    EXPECT_EQ(run.status, 0);
    // The bonus goes into the score file and the next game's record, while the score field of the
    // finished game still shows plan.score. A game worth 500 would show 500 and be saved as 1500,
    // with a rest of 0.
    int16_t with_bonus = int16_t(plan.score + 1000);
    EXPECT_EQ(read_file_bytes(folder + "/pokuro.scr"),
              (std::vector<uint8_t>{uint8_t(with_bonus), uint8_t(with_bonus >> 8), 0, 0}));
    expect_title_screen();
    expect_counters(0, plan.score, 240, 0);
    expect_board(plan.end);
    expect_cursor(ALL_CLEAR_MOVES.back());
    expect_label(132, 80, "all clear");
    expect_label(144, 96, "hiscore");
    expect_game_over_lines();
    EXPECT_EQ(screen_difference(dump_in(folder, "cleared"), expected_screen()), "");
    // The next game shows the new records.
    EXPECT_EQ(screen_difference(dump_in(folder, "next"),
                                start_screen(dealt_board(ALL_CLEAR_CLOCK, 2), 0, with_bonus)),
              "");
}
