// The rules on hand-made boards, and the deal.
#include "board.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A board as a picture of its bottom rows, '.' empty and '1' to '5' a kind;
// rows above the picture and columns past the end of a line are empty.
typedef std::vector<std::string> Picture;

void set_board(const Picture& picture)
{
    std::memset(tile_board.cells, 0, sizeof tile_board.cells);
    int16_t top = int16_t(BOARD_ROWS - picture.size());
    for (size_t i = 0; i < picture.size(); ++i)
        for (size_t c = 0; c < picture[i].size(); ++c)
            if (picture[i][c] != '.')
                board_cell(int16_t(c), int16_t(top + i)) = uint8_t(picture[i][c] - '0');
}

// The whole board in the same form, twelve rows of twenty.
Picture board_picture()
{
    Picture picture;
    for (int16_t r = 0; r < BOARD_ROWS; ++r) {
        std::string line;
        for (int16_t c = 0; c < BOARD_COLUMNS; ++c) {
            uint8_t kind = board_cell(c, r);
            line += kind ? char('0' + kind) : '.';
        }
        picture.push_back(line);
    }
    return picture;
}

Picture full_picture(const Picture& picture)
{
    set_board(picture);
    return board_picture();
}

// Two kinds laid out so that no two tiles of one kind touch.
Picture chessboard()
{
    Picture picture;
    for (int16_t r = 0; r < BOARD_ROWS; ++r) {
        std::string line;
        for (int16_t c = 0; c < BOARD_COLUMNS; ++c)
            line += (c + r) % 2 ? '2' : '1';
        picture.push_back(line);
    }
    return picture;
}

Picture with_cells(Picture picture, const std::vector<std::pair<int, int>>& cells, char kind)
{
    for (const auto& cell : cells)
        picture[cell.second][cell.first] = kind;
    return picture;
}

class Rules : public ::testing::Test {
protected:
    void SetUp() override
    {
        removed_count = 0;
        score = 0;
    }
};

}  // namespace

TEST(Deal, FillsTheBoardWith48OfEachKind)
{
    std::srand(1234);
    deal_board();
    int counts[TILE_KINDS + 1] = {};
    for (uint8_t cell : tile_board.cells) {
        ASSERT_LE(cell, TILE_KINDS);
        ++counts[cell];
    }
    EXPECT_EQ(counts[0], 0);
    for (int kind = 1; kind <= TILE_KINDS; ++kind)
        EXPECT_EQ(counts[kind], TILES_PER_KIND) << "kind " << kind;
}

TEST(Deal, SameSeedSameBoardAndOldTilesAreCleared)
{
    std::srand(777);
    deal_board();
    Board first = tile_board;
    std::memset(tile_board.cells, 3, sizeof tile_board.cells);
    std::srand(777);
    deal_board();
    EXPECT_EQ(std::memcmp(first.cells, tile_board.cells, BOARD_CELLS), 0);
}

TEST(Deal, FirstTileGoesWhereTheColumnThenRowDrawsSay)
{
    // The generator's first two draws from this seed are 23137 and 1879:
    // column 23137 % 20, row 1879 % 12; the other way round it would be (19, 1).
    std::srand(4242);
    deal_board();
    EXPECT_EQ(board_cell(17, 7), 1);
}

struct GroupCase {
    const char* name;
    int16_t column, row;
    int16_t expected;
};

TEST(IsGroup, FindsSameKindNeighboursOnlyInsideTheBoard)
{
    // Column 3 ends in a 1 at row 11 and column 4 starts with a 1 at row 0:
    // next to each other in storage, but no neighbours.
    Picture picture = {
        "11.3...1...........4", "2..3...............4", "2..................5", "5..........2.......5",
        "5..........3........", "3..........2.......2", "...................1", "...................2",
        "...................1", "...................2", "...................1", "2..1..............12",
    };
    set_board(picture);
    board_cell(4, 0) = 1;  // the cell after (3, 11) in storage
    const GroupCase cases[] = {
        {"empty cell", 1, 1, 0},
        {"top-left corner with right neighbour", 0, 0, 1},
        {"right neighbour of the corner", 1, 0, 1},
        {"vertical pair", 3, 0, 1},
        {"lower of vertical pair", 3, 1, 1},
        {"vertical pair at column 19", 19, 0, 1},
        {"column 19 with differing neighbours", 19, 5, 0},
        {"tile between different kinds", 11, 4, 0},
        {"column 3 row 11 against column 4 row 0", 3, 11, 0},
        {"column 4 row 0 against column 3 row 11", 4, 0, 0},
        {"bottom-left corner alone", 0, 11, 0},
        {"column 18 row 11 beside another kind", 18, 11, 0},
        {"bottom-right corner", 19, 11, 0},
        {"upper neighbour of the same kind", 0, 2, 1},
    };
    for (const GroupCase& c : cases)
        EXPECT_EQ(is_group(c.column, c.row), c.expected) << c.name;
}

TEST_F(Rules, RemoveGroupClearsAWindingGroupOnceEach)
{
    // The 1s wind through four columns and enclose a 2 and a 3.
    set_board({
        "1111.",
        "1231.",
        "1..1.",
        "1.11.",
        "1....",
        "11114.1",
    });
    removed_count = 7;
    remove_group(2, 9);
    EXPECT_EQ(removed_count, 7 + 16);
    EXPECT_EQ(board_picture(), full_picture({
                                   ".....",
                                   ".23..",
                                   ".....",
                                   ".....",
                                   ".....",
                                   "....4.1",
                               }));
}

TEST_F(Rules, RemoveGroupStopsAtTheColumnEdge)
{
    set_board({"11", "1."});
    board_cell(1, 0) = 1;  // stored right after (0, 11)
    remove_group(0, 10);
    EXPECT_EQ(removed_count, 3);
    EXPECT_EQ(board_cell(1, 0), 1);
}

TEST(Probes, LookUpTheColumnAndAlongTheRow)
{
    set_board({"..2..", ".....", "1...."});
    EXPECT_EQ(tile_at_or_above(2, 11), 1);
    EXPECT_EQ(tile_at_or_above(2, 9), 1);
    EXPECT_EQ(tile_at_or_above(2, 8), 0);
    EXPECT_EQ(tile_at_or_right(0, 11), 1);
    EXPECT_EQ(tile_at_or_right(1, 11), 0);
    EXPECT_EQ(tile_at_or_right(0, 9), 1);
    EXPECT_EQ(tile_at_or_right(3, 9), 0);
}

struct SettleCase {
    const char* name;
    Picture before;
    Picture after;
};

TEST(Settle, LetsTilesFallThenClosesColumns)
{
    const SettleCase cases[] = {
        {"hole of three rows keeps the order above it",
         {"1", "2", "3", ".", ".", ".", "4"},
         {"1", "2", "3", "4"}},
        {"several holes in one column", {"5", ".", "4", ".", ".", "3", "."}, {"5", "4", "3"}},
        {"whole column of twelve falls by one",
         {"1", "2", "3", "4", "5", "1", "2", "3", "4", "5", "1", "."},
         {".", "1", "2", "3", "4", "5", "1", "2", "3", "4", "5", "1"}},
        {"an empty column closes up with the contents in place", {"1.3", "2.4"}, {"13", "24"}},
        {"two neighbouring empty columns close up", {"1..2.", "1..3.4"}, {"12", "134"}},
        {"empty first columns close up", {"...45"}, {"45"}},
        {"tiles fall before the columns close", {".5..", "....", "1..2"}, {"152"}},
        {"last column moves to the left edge", {"...................3"}, {"3"}},
        {"empty columns at the right end stay", {"12345"}, {"12345"}},
        {"empty board stays empty", {}, {}},
    };
    for (const SettleCase& c : cases) {
        set_board(c.before);
        settle_board();
        EXPECT_EQ(board_picture(), full_picture(c.after)) << c.name;
    }
}

struct MoveCase {
    const char* name;
    Picture board;
    int16_t column, row;
    int16_t removed;
    int16_t gained;
    Picture after;
};

TEST_F(Rules, MakeMoveScoresTheSquareOfTwoLessThanTheGroup)
{
    Picture all_of_kind_one;
    for (int i = 0; i < BOARD_ROWS; ++i)
        all_of_kind_one.push_back("1111");
    const MoveCase cases[] = {
        {"a pair scores nothing", {"2", "1", "12"}, 0, 10, 2, 0, {"22"}},
        {"four score four", {"1", "111", "233"}, 1, 10, 4, 4, {"233"}},
        {"three score one", {"3", "11", "12"}, 1, 10, 3, 1, {"32"}},
        {"ten score sixty-four", {"1111111111", "2323232323"}, 9, 10, 10, 64, {"2323232323"}},
        {"all 48 of a kind", all_of_kind_one, 2, 5, 48, 46 * 46, {}},
    };
    for (const MoveCase& c : cases) {
        set_board(c.board);
        removed_count = 10;
        score = 5;
        make_move(c.column, c.row);
        EXPECT_EQ(removed_count, 10 + c.removed) << c.name;
        EXPECT_EQ(score, 5 + c.gained) << c.name;
        EXPECT_EQ(board_picture(), full_picture(c.after)) << c.name;
    }
}

TEST_F(Rules, ClearingTheLastTilesLeavesNoMove)
{
    set_board({"11", "11", "11"});
    removed_count = BOARD_CELLS - 6;
    make_move(1, 11);
    EXPECT_EQ(removed_count, BOARD_CELLS);
    EXPECT_EQ(score, 16);
    EXPECT_EQ(board_picture(), full_picture({}));
    EXPECT_EQ(any_move_left(), 0);
}

struct EndCase {
    const char* name;
    Picture board;
    int16_t expected;
};

TEST(AnyMoveLeft, SeesEveryTouchingPairOfASettledBoard)
{
    Picture chess = chessboard();
    const EndCase cases[] = {
        // In it (c, 11) and (c + 1, 0), neighbours in storage, share a kind.
        {"chessboard of two kinds", chess, 0},
        {"only pair in rows 0 and 1 of column 19", with_cells(chess, {{19, 0}, {19, 1}}, '3'), 1},
        {"only pair in columns 18 and 19 of row 11", with_cells(chess, {{18, 11}, {19, 11}}, '3'), 1},
        {"only pair in columns 0 and 1 of row 0", with_cells(chess, {{0, 0}, {1, 0}}, '4'), 1},
        {"pair on top of a short column", {"3", "3.", "12"}, 1},
        {"no pair in a low row", {"12121"}, 0},
        {"empty board", {}, 0},
    };
    for (const EndCase& c : cases) {
        set_board(c.board);
        EXPECT_EQ(any_move_left(), c.expected) << c.name;
    }
}
