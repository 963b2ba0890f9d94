// Whole games of the built zunbo, driven by key scripts: what the screen
// shows, what the score file holds and how the program ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_check.h"
#include "zunbo_run.h"

namespace {

// Given both to run_zunbo and to piece_sequence, so the tests can tell which pieces the program
// will bring in.
const uint32_t SEED = 2024;

std::string repeat(const std::string& line, int16_t times)
{
    // A count of 0 gives an empty script, which plan_one_row uses for a piece that needs no shift.
    std::string text;
    for (int16_t i = 0; i < times; ++i)
        text += line;
    return text;
}

// Hard drops until no piece finds room; the prompt ignores the ones left over.
const std::string TO_THE_TOP = repeat("space\n", 60);

int16_t record_in(const std::string& folder)
{
    std::vector<uint8_t> bytes = read_file_bytes(folder + "/zunbo.scr");
    // A file of fewer than two bytes gives -1, the same value as a stored FF FF.
    if (bytes.size() < 2)
        return -1;
    // Low byte first: D2 04 gives 0x04D2, which is 1234. The cast turns FF FF into -1.
    return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

TEST(ZunboPlay, FirstPassShowsZerosTheRecordThePieceAndThePreview)
{
    const struct {
        const char* name;
        bool has_file;
        std::vector<uint8_t> file;
        int16_t record;
    } cases[] = {
        {"no file", false, {}, 0},
        {"empty file", true, {}, 0},
        {"one byte", true, {0x05}, 0},
        {"record", true, {0xD2, 0x04}, 1234},
        {"longer file", true, {0xD2, 0x04, 0x99}, 1234},
        {"negative record", true, {0xFF, 0xFF}, -1},
    };
    std::vector<int16_t> kinds = piece_sequence(SEED, 2);
    for (const auto& c : cases) {
        std::string folder = make_temp_dir();
        if (c.has_file)
            write_file_bytes(folder + "/zunbo.scr", c.file);
        RunResult run = run_zunbo(folder, {}, "wait 1\n", SEED);
        EXPECT_EQ(run.status, 3) << c.name;
        expect_title_screen();
        expect_empty_well();
        expect_piece(kinds[0], 3, 0);
        expect_preview(kinds[1]);
        expect_counters(0, 0, c.record);
        EXPECT_EQ(screen_differences(run.screen), 0) << c.name;
    }
}

// Landing and bringing the next piece in leave the pass count as it is.
TEST(ZunboPlay, PieceFallsOneRowAfter6000Passes)
{
    const struct {
        const char* name;
        const char* first_keys;
        int16_t waited;  // passes of wait before the 6000th
        bool first_landed;
    } cases[] = {{"first piece", "", 5999, false}, {"after a hard drop", "space\n", 5998, true}};
    std::vector<int16_t> kinds = piece_sequence(SEED, 2);
    for (const auto& c : cases) {
        std::string folder = make_temp_dir();
        std::string keys = std::string(c.first_keys) + "wait " + std::to_string(c.waited) + "\ndump " +
                           folder + "/before\nwait 1\n";
        RunResult run = run_zunbo(folder, {}, keys, SEED);
        int16_t kind = kinds[c.first_landed ? 1 : 0];
        EXPECT_EQ(run.status, 3);
        for (int16_t y = 0; y <= 1; ++y) {
            expect_title_screen();
            expect_empty_well();
            if (c.first_landed)
                expect_piece(kinds[0], 3, 18);
            expect_piece(kind, 3, y);
            std::vector<uint8_t> dump = y == 0 ? read_file_bytes(folder + "/before") : run.screen;
            EXPECT_EQ(differences(dump, 64, 20, 164, 220), 0) << c.name << " at pass " << 5999 + y;
        }
    }
}

TEST(ZunboPlay, DropPointsShowAtTheNextLanding)
{
    std::string folder = make_temp_dir();
    RunResult run = run_zunbo(folder, {}, "m\ndump " + folder + "/soft\nspace\nwait 1\n", SEED);
    std::vector<int16_t> kinds = piece_sequence(SEED, 3);
    EXPECT_EQ(run.status, 3);

    // After the soft drop: one row lower, the point not shown yet.
    expect_title_screen();
    expect_empty_well();
    expect_piece(kinds[0], 3, 1);
    expect_preview(kinds[1]);
    expect_counters(0, 0, 0);
    EXPECT_EQ(screen_differences(read_file_bytes(folder + "/soft")), 0);

    // The hard drop fell 17 rows and landed at once: 1 + 17 points.
    expect_empty_well();
    expect_piece(kinds[0], 3, 18);
    expect_piece(kinds[1], 3, 0);
    expect_preview(kinds[2]);
    expect_counters(0, 18, 0);
    EXPECT_EQ(screen_differences(run.screen), 0);
}

// The bottom of each kind as it comes in: first column and width, and the
// columns (dx) of its cells in the row above.
struct Footing {
    int16_t left;
    int16_t width;
    std::vector<int16_t> tops;
};

// Indexed by kind. Width 0 marks the two kinds that the plan cannot lay. The four cells of each
// other kind are its width plus its tops, so kind 0 lies flat and leaves nothing above.
const Footing FOOTINGS[7] = {
    {0, 4, {}}, {1, 2, {1, 2}}, {0, 3, {1}}, {0, 0, {}}, {0, 0, {}}, {0, 3, {2}}, {1, 3, {1}},
};

// What the planners hand to the test: the script to run, how many pieces it uses up and which
// cells must remain after the rows are gone.
struct Plan {
    std::string keys;
    int16_t pieces = 0;
    std::vector<std::pair<int16_t, int16_t>> left_over;  // (column, kind) in row 19 afterwards
};

// Lays flat-bottomed pieces side by side along the floor until row 19 is full.
bool plan_one_row(const std::vector<int16_t>& kinds, Plan& plan)
{
    // The number of columns of row 19 covered so far, counted from the left without gaps.
    int16_t filled = 0;
    plan = Plan();
    for (int16_t kind : kinds) {
        const Footing& foot = FOOTINGS[kind];
        // Gives up on a piece that the plan cannot lay or that would reach past the tenth column;
        // the plan is then only partly filled and must not be used.
        if (foot.width == 0 || filled + foot.width > 10)
            return false;
        int16_t x = filled - foot.left;  // the piece's position column
        // Pieces come in at column 3. Kind 1 starts one column right of its position, so with
        // nothing filled x is -1 and it takes four steps left; with eight columns filled x is 7,
        // four steps right.
        plan.keys += repeat(x < 3 ? "j\n" : "l\n", static_cast<int16_t>(x < 3 ? 3 - x : x - 3));
        plan.keys += "space\n";
        // These cells lie in row 18 and move down to row 19 when the full row is removed.
        for (int16_t dx : foot.tops)
            plan.left_over.push_back({static_cast<int16_t>(x + dx), kind});
        filled += foot.width;
        ++plan.pieces;
        if (filled == 10)
            return true;
    }
    // The pieces ran out before the row was full.
    return false;
}

// Five O pieces side by side fill rows 18 and 19.
bool plan_two_rows(const std::vector<int16_t>& kinds, Plan& plan)
{
    plan = Plan();
    // An O covers the second and third column of its position, so shifts by -4, -2, 0, 2 and 4
    // cover columns 0 to 9 in pairs. Nothing is left over, because both rows go completely.
    const char* shifts[5] = {"j\nj\nj\nj\n", "j\nj\n", "", "l\nl\n", "l\nl\nl\nl\n"};
    for (int16_t i = 0; i < 5; ++i) {
        if (kinds[i] != KIND_O)
            return false;
        plan.keys += std::string(shifts[i]) + "space\n";
    }
    plan.pieces = 5;
    return true;
}

TEST(ZunboPlay, FullRowsAreRemovedAndScored)
{
    // Clocks whose first pieces the plan can lay.
    const struct {
        const char* name;
        bool (*plan)(const std::vector<int16_t>&, Plan&);
        int16_t rows;
        int16_t points;
        uint32_t seed;
    } cases[] = {{"one row", plan_one_row, 1, 50, 22}, {"two rows", plan_two_rows, 2, 100, 8212}};
    for (const auto& c : cases) {
        Plan plan;
        uint32_t seed = c.seed;
        std::vector<int16_t> kinds = piece_sequence(seed, 12);
        ASSERT_TRUE(c.plan(kinds, plan)) << c.name;
        RunResult run = run_zunbo("", {}, plan.keys + "wait 1\n", seed);
        EXPECT_EQ(run.status, 3) << c.name;

        // Every piece fell 18 rows; what lay above the removed rows came down.
        expect_title_screen();
        expect_empty_well();
        for (const auto& cell : plan.left_over)
            expect_cell(cell.first, 19, piece_shade(cell.second));
        expect_piece(kinds[plan.pieces], 3, 0);
        expect_preview(kinds[plan.pieces + 1]);
        expect_counters(c.rows, static_cast<int16_t>(c.points + 18 * plan.pieces), 0);
        EXPECT_EQ(screen_differences(run.screen), 0) << c.name << " with the clock at " << seed;
    }
}

// Its first piece is an O, whose shade 2 tells it from the redrawn cells' 1.
const uint32_t FIRST_SHADE_NOT_1 = 1;

TEST(ZunboPlay, EscMenuAndTheRedrawAfterIt)
{
    uint32_t seed = FIRST_SHADE_NOT_1;
    std::vector<int16_t> kinds = piece_sequence(seed, 2);
    ASSERT_NE(piece_shade(kinds[0]), 1);
    std::string folder = make_temp_dir();
    RunResult run = run_zunbo(folder, {}, "esc\ndump " + folder + "/menu\na\nwait 1\n", seed);
    EXPECT_EQ(run.status, 3);

    expect_title_screen();
    expect_empty_well();
    expect_piece(kinds[0], 3, 0);
    expect_preview(kinds[1]);
    expect_counters(0, 0, 0);
    expect_label(70, 120, "quit");
    expect_label(70, 136, "restart");
    expect_label(70, 152, "continue");
    EXPECT_EQ(screen_differences(read_file_bytes(folder + "/menu")), 0);

    // Redrawn from the well: the piece has not moved yet, so its cells hold 1.
    expect_empty_well();
    expect_piece(kinds[0], 3, 0, 1);
    EXPECT_EQ(screen_differences(run.screen), 0);
}

TEST(ZunboPlay, EscMenuGoesOnWithTheFallStepOfThatPass)
{
    uint32_t seed = FIRST_SHADE_NOT_1;
    int16_t kind = piece_sequence(seed, 1)[0];
    ASSERT_NE(piece_shade(kind), 1);
    RunResult run = run_zunbo("", {}, "wait 5999\nesc\nZ\n", seed);
    EXPECT_EQ(run.status, 3);
    expect_title_screen();
    expect_empty_well();
    expect_piece(kind, 3, 1);
    EXPECT_EQ(differences(run.screen, 64, 20, 164, 220), 0);
}

TEST(ZunboPlay, GamePlayedToTheTopSetsTheRecord)
{
    std::string folder = make_temp_dir();
    RunResult run = run_zunbo(folder, {}, TO_THE_TOP + "dump " + folder + "/over\nq\n", SEED);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(region_is(run.screen.data(), 0, 0, 639, 239, 0));
    ASSERT_EQ(read_file_bytes(folder + "/zunbo.scr").size(), 2u);
    EXPECT_EQ(folder_entries(folder), (std::vector<std::string>{"over", "zunbo.scr"}));
    int16_t record = record_in(folder);
    EXPECT_GT(record, 0);

    // The prompt over the well; the score as the last landing left it, the
    // old record beside it.
    std::vector<uint8_t> over = read_file_bytes(folder + "/over");
    expect_title_screen();
    expect_counters(0, record, 0);
    expect_label(82, 88, "hiscore");
    expect_label(70, 120, "game over");
    expect_label(70, 136, "new game");
    expect_label(70, 152, "quit");
    EXPECT_EQ(differences(over, 320, 128, 423, 175), 0);
    EXPECT_EQ(differences(over, 82, 88, 145, 103), 0);
    EXPECT_EQ(differences(over, 70, 120, 157, 167), 0);

    // The next run starts with that record.
    RunResult next = run_zunbo(folder, {}, "wait 1\n", SEED);
    expect_counters(0, 0, record);
    EXPECT_EQ(differences(next.screen, 384, 128, 423, 175), 0);
}

int16_t top_out_score(uint32_t seed)
{
    std::string folder = make_temp_dir();
    run_zunbo(folder, {}, TO_THE_TOP + "q\n", seed);
    return record_in(folder);
}

TEST(ZunboPlay, RecordIsWrittenOnlyWhenBeaten)
{
    int16_t score = top_out_score(SEED);
    ASSERT_GT(score, 0);
    const struct {
        const char* name;
        int16_t record;
        bool beaten;
    } cases[] = {{"equalled", score, false}, {"beaten by one", static_cast<int16_t>(score - 1), true}};
    for (const auto& c : cases) {
        std::string folder = make_temp_dir();
        // A third byte shows whether the file was written again.
        std::vector<uint8_t> file = {static_cast<uint8_t>(c.record & 0xFF),
                                     static_cast<uint8_t>(c.record >> 8), 0x7F};
        write_file_bytes(folder + "/zunbo.scr", file);
        RunResult run = run_zunbo(folder, {}, TO_THE_TOP + "dump " + folder + "/over\nQ\n", SEED);
        EXPECT_EQ(run.status, 0) << c.name;
        std::vector<uint8_t> after = read_file_bytes(folder + "/zunbo.scr");
        if (c.beaten)
            EXPECT_EQ(after, (std::vector<uint8_t>{static_cast<uint8_t>(score & 0xFF),
                                                   static_cast<uint8_t>(score >> 8)}))
                << c.name;
        else
            EXPECT_EQ(after, file) << c.name;
        expect_title_screen();
        expect_label(82, 88, "hiscore");
        EXPECT_EQ(differences(read_file_bytes(folder + "/over"), 82, 88, 145, 103) == 0, c.beaten)
            << c.name;
        expect_label(70, 120, "game over");
        EXPECT_EQ(differences(read_file_bytes(folder + "/over"), 70, 120, 157, 135), 0) << c.name;
    }
}

TEST(ZunboPlay, LeavingByTheMenuLeavesTheRecordFile)
{
    const char* quits[] = {"q", "Q"};
    for (const char* quit : quits) {
        std::string folder = make_temp_dir();
        std::vector<uint8_t> file = {0x05, 0x00, 0x7F};
        write_file_bytes(folder + "/zunbo.scr", file);
        // 18 points beat the record of 5.
        RunResult run = run_zunbo(folder, {}, "space\nwait 1\nesc\n" + std::string(quit) + "\n", SEED);
        EXPECT_EQ(run.status, 0) << quit;
        EXPECT_TRUE(region_is(run.screen.data(), 0, 0, 639, 239, 0)) << quit;
        EXPECT_EQ(read_file_bytes(folder + "/zunbo.scr"), file) << quit;
    }
}

TEST(ZunboPlay, SecondGameFromTheMenuStartsWithThePreviewedPiece)
{
    std::vector<int16_t> kinds = piece_sequence(SEED, 3);
    RunResult run = run_zunbo("", {}, "m\nesc\ns\nwait 1\n", SEED);
    EXPECT_EQ(run.status, 3);
    expect_title_screen();
    expect_empty_well();
    expect_piece(kinds[1], 3, 0);
    expect_preview(kinds[2]);
    expect_counters(0, 0, 0);
    EXPECT_EQ(screen_differences(run.screen), 0);
}

TEST(ZunboPlay, SecondGameAfterGameOverStartsWithThePreviewedPiece)
{
    std::string folder = make_temp_dir();
    RunResult run = run_zunbo(folder, {}, TO_THE_TOP + "dump " + folder + "/over\ns\nwait 1\n", SEED);
    EXPECT_EQ(run.status, 3);
    int16_t previewed = previewed_kind(read_file_bytes(folder + "/over"));
    ASSERT_GE(previewed, 0);
    EXPECT_GE(previewed_kind(run.screen), 0);

    expect_title_screen();
    expect_empty_well();
    expect_piece(previewed, 3, 0);
    expect_counters(0, 0, record_in(folder));
    EXPECT_EQ(differences(run.screen, 64, 20, 164, 220), 0);
    EXPECT_EQ(differences(run.screen, 384, 128, 423, 175), 0);
}

}  // namespace
