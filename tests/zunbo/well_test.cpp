// The well's rules on hand-made wells: placing with each set of flags, the
// bounds, shifting, turning, drawing and removing full rows.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "machine.h"
#include "screen.h"
#include "screen_check.h"
#include "machine_testing.h"
#include "well.h"
#include "zunbo_fixtures.h"

namespace {

// Cells as (column, row) pairs. Being a set, it compares equal whatever order the cells were
// collected in.
typedef std::set<std::pair<int16_t, int16_t>> CellSet;

std::vector<uint8_t> screen_copy()
{
    return std::vector<uint8_t>(machine_screen(), machine_screen() + MACHINE_SCREEN_BYTES);
}

// Counts differing pixels over the whole screen. Drawing that repeats the colours already there
// counts as 0.
int32_t screen_changes(const std::vector<uint8_t>& before)
{
    return count_differences(before.data(), machine_screen(), 0, 0, 639, 239);
}

// Sets up the global piece in its unturned shape. Neither the well nor the screen is touched, so a
// test that needs the piece in the well must call place_piece afterwards.
void set_piece(int16_t kind, int16_t x, int16_t y, int16_t shade)
{
    std::memcpy(piece.cells, piece_shapes[kind], sizeof piece.cells);
    piece.x = x;
    piece.y = y;
    piece.shade = shade;
}

// Any non-zero value counts as occupied; tests that care about the stored shade check well_cell as
// well.
CellSet occupied_cells()
{
    CellSet cells;
    for (int16_t c = 0; c < WELL_COLUMNS; ++c)
        for (int16_t r = 0; r < WELL_ROWS; ++r)
            if (well_cell(c, r) != 0)
                cells.insert({c, r});
    return cells;
}

// Where the piece should be according to its position and offsets. Comparing this with
// occupied_cells shows whether the piece and the well agree.
CellSet piece_footprint()
{
    CellSet cells;
    for (const PieceCell& cell : piece.cells)
        cells.insert({static_cast<int16_t>(piece.x + cell.dx), static_cast<int16_t>(piece.y + cell.dy)});
    return cells;
}

// Cell (c, r) looks occupied with this inner shade, or empty for shade -1.
bool cell_shows(int16_t c, int16_t r, int16_t inner)
{
    const uint8_t* s = machine_screen();
    // Cells lie 10 pixels apart starting at (64, 20), but a cell's look is 9 by 9, which leaves a
    // one-pixel gap. Cell (4, 19) starts at (104, 210) and ends at (112, 218).
    int16_t x = 64 + 10 * c, y = 20 + 10 * r;
    if (inner < 0)
        return region_is(s, x, y, x + 8, y + 8, 0);
    // An occupied cell has a border one pixel wide in shade 3 around a 7 by 7 inside.
    return region_is(s, x, y, x + 8, y, 3) && region_is(s, x, y + 8, x + 8, y + 8, 3) &&
           region_is(s, x, y, x, y + 8, 3) && region_is(s, x + 8, y, x + 8, y + 8, 3) &&
           region_is(s, x + 1, y + 1, x + 7, y + 7, inner);
}

class ZunboWell : public ::testing::Test {
protected:
    // The well and the piece are globals that outlive a test, so they are reset here. Tests with
    // tables also call this directly to start a case afresh. The T at (3, 5) covers (4, 5), (3,
    // 6), (4, 6) and (5, 6).
    void SetUp() override
    {
        machine_test_reset();
        std::memset(well.cells, 0, sizeof well.cells);
        set_piece(KIND_T, 3, 5, 2);
    }
};

TEST_F(ZunboWell, CellsAreStoredColumnAfterColumn)
{
    well_cell(2, 7) = 3;
    // The index is row + 20 * column, here 47. Ten columns of 20 one-byte cells make 200 bytes.
    EXPECT_EQ(well.cells[7 + 20 * 2], 3);
    EXPECT_EQ(sizeof well.cells, 200u);
}

// Each shape at the place where pieces come in, as its box looks.
TEST_F(ZunboWell, ShapesAtTheSpawnPlace)
{
    // The strings show rows 0 and 1 of the box, whose left edge is column 3. For the T, the # in
    // ".#.." is cell (4, 0).
    const struct {
        int16_t kind;
        const char* rows[2];
    } cases[] = {
        {KIND_I, {"....", "####"}}, {KIND_O, {".##.", ".##."}}, {KIND_T, {".#..", "###."}},
        {KIND_Z, {"##..", ".##."}}, {KIND_S, {"..##", ".##."}}, {KIND_L, {"..#.", "###."}},
        {KIND_J, {".#..", ".###"}},
    };
    for (const auto& c : cases) {
        set_piece(c.kind, 3, 0, 1);
        CellSet expected;
        for (int16_t r = 0; r < 2; ++r)
            for (int16_t dx = 0; dx < 4; ++dx)
                if (c.rows[r][dx] == '#')
                    expected.insert({static_cast<int16_t>(3 + dx), r});
        EXPECT_EQ(piece_footprint(), expected) << "kind " << c.kind;
    }
}

TEST_F(ZunboWell, PlacementFlags)
{
    enum Look { UNTOUCHED, OCCUPIED, EMPTY };
    const struct {
        const char* name;
        bool occupied_before;  // the piece's four cells hold 1 beforehand
        int16_t value;
        int16_t flags;
        int16_t result;
        int8_t stored;  // what the four cells hold afterwards
        Look look;
    } cases[] = {
        {"new piece", false, 1, 0, 1, 1, OCCUPIED},
        {"put after a test", false, 3, PLACE_NO_TEST, 1, 3, OCCUPIED},
        {"lift", true, 0, PLACE_NO_DRAW, 1, 0, UNTOUCHED},
        {"put back", false, 2, PLACE_NO_DRAW, 1, 2, UNTOUCHED},
        {"erase", true, 0, PLACE_NO_TEST + PLACE_NO_WRITE, 1, 1, EMPTY},
        {"test a free place", false, 2, PLACE_NO_DRAW + PLACE_NO_WRITE, 1, 0, UNTOUCHED},
        {"test a taken place", true, 2, PLACE_NO_DRAW + PLACE_NO_WRITE, 0, 1, UNTOUCHED},
        {"occupy a taken place", true, 1, 0, 0, 1, UNTOUCHED},
        {"lift from empty cells", false, 0, PLACE_NO_DRAW, 0, 0, UNTOUCHED},
        {"low 8 bits stored", false, 0x0103, 0, 1, 3, OCCUPIED},
        {"no test over taken cells", true, 2, PLACE_NO_TEST, 1, 2, OCCUPIED},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.occupied_before)
            for (const auto& cell : piece_footprint())
                well_cell(cell.first, cell.second) = 1;
        std::vector<uint8_t> before = screen_copy();
        EXPECT_EQ(place_piece(3, 5, c.value, c.flags), c.result) << c.name;
        for (const auto& cell : piece_footprint()) {
            EXPECT_EQ(well_cell(cell.first, cell.second), c.stored) << c.name;
            if (c.look != UNTOUCHED) {  // the inner shade is the piece's, whatever the value
                EXPECT_TRUE(cell_shows(cell.first, cell.second, c.look == OCCUPIED ? 2 : -1)) << c.name;
            }
        }
        if (c.look == UNTOUCHED) {
            EXPECT_EQ(screen_changes(before), 0) << c.name;
        }
        EXPECT_EQ(occupied_cells().size(), c.stored ? 4u : 0u) << c.name;
    }
}

TEST_F(ZunboWell, PlacementUsesThePositionGivenNotThePieces)
{
    // The T's offsets are applied to (0, 18), giving rows 18 and 19. Placing leaves piece.x and
    // piece.y alone, so they still say (3, 5).
    EXPECT_EQ(place_piece(0, 18, 1, 0), 1);
    EXPECT_EQ(occupied_cells(), (CellSet{{0, 19}, {1, 18}, {1, 19}, {2, 19}}));
    EXPECT_EQ(piece.x, 3);
    EXPECT_EQ(piece.y, 5);
}

// All four cells are tested first: a clash at the last cell leaves the
// other three neither drawn nor stored.
TEST_F(ZunboWell, FailedPlacementChangesNothing)
{
    well_cell(5, 6) = 3;  // the T's last cell at (3, 5)
    std::vector<uint8_t> before = screen_copy();
    EXPECT_EQ(place_piece(3, 5, 1, 0), 0);
    EXPECT_EQ(occupied_cells(), (CellSet{{5, 6}}));
    EXPECT_EQ(screen_changes(before), 0);
}

TEST_F(ZunboWell, BoundsAtEveryEdge)
{
    // The O shape covers dx 1 to 2 and dy 0 to 1.
    const struct {
        const char* edge;
        int16_t x, y;
        int16_t result;
    } cases[] = {
        {"column -1", -2, 5, 0}, {"column 0", -1, 5, 1}, {"column 10", 8, 5, 0},
        {"column 9", 7, 5, 1},   {"row -1", 3, -1, 0},   {"row 0", 3, 0, 1},
        {"row 20", 3, 19, 0},    {"row 19", 3, 18, 1},   {"far negative", -32768, 0, 0},
    };
    set_piece(KIND_O, 3, 5, 2);
    for (const auto& c : cases) {
        EXPECT_EQ(place_piece(c.x, c.y, 2, PLACE_NO_DRAW + PLACE_NO_WRITE), c.result) << c.edge;
        EXPECT_TRUE(occupied_cells().empty()) << c.edge;
    }
}

TEST_F(ZunboWell, ShiftMovesTheCellsAndTheDrawing)
{
    ASSERT_EQ(place_piece(3, 5, 1, 0), 1);
    // The T leaves (4, 5) and (3, 6) and enters (5, 5) and (6, 6). The cells were placed with 1
    // and hold the piece's shade, 2, after the shift.
    EXPECT_EQ(shift_piece(1, 0), 1);
    EXPECT_EQ(piece.x, 4);
    EXPECT_EQ(piece.y, 5);
    EXPECT_EQ(occupied_cells(), piece_footprint());
    for (const auto& cell : piece_footprint())
        EXPECT_EQ(well_cell(cell.first, cell.second), 2);
    // The whole well is checked, so remains of the drawing at the old place would be noticed.
    for (int16_t c = 0; c < WELL_COLUMNS; ++c)
        for (int16_t r = 0; r < WELL_ROWS; ++r)
            EXPECT_TRUE(cell_shows(c, r, piece_footprint().count({c, r}) ? 2 : -1)) << c << "," << r;
}

TEST_F(ZunboWell, ShiftRefusedAtWallsFloorAndSettledCells)
{
    const struct {
        const char* name;
        int16_t x, y;  // T at this place
        int16_t dx, dy;
        bool block_below;  // a settled cell under the T's middle
    } cases[] = {
        {"left wall", 0, 5, -1, 0, false},
        {"right wall", 7, 5, 1, 0, false},
        {"floor", 3, 18, 0, 1, false},
        {"settled cell", 3, 5, 0, 1, true},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.block_below)
            well_cell(c.x + 1, c.y + 2) = 3;
        set_piece(KIND_T, c.x, c.y, 2);
        ASSERT_EQ(place_piece(c.x, c.y, 2, 0), 1) << c.name;
        std::vector<uint8_t> before = screen_copy();
        CellSet cells_before = occupied_cells();
        EXPECT_EQ(shift_piece(c.dx, c.dy), 0) << c.name;
        EXPECT_EQ(piece.x, c.x) << c.name;
        EXPECT_EQ(piece.y, c.y) << c.name;
        EXPECT_EQ(occupied_cells(), cells_before) << c.name;
        EXPECT_EQ(screen_changes(before), 0) << c.name;
    }
}

TEST_F(ZunboWell, ShiftOfAPieceNotInTheWellDoesNothing)
{
    // A shift needs the piece in all four of its cells. Three are empty here, so it is refused,
    // and the one occupied cell must keep its value.
    well_cell(3, 6) = 1;  // one of the T's four cells only
    std::vector<uint8_t> before = screen_copy();
    EXPECT_EQ(shift_piece(0, 1), 0);
    EXPECT_EQ(occupied_cells(), (CellSet{{3, 6}}));
    EXPECT_EQ(well_cell(3, 6), 1);
    EXPECT_EQ(screen_changes(before), 0);
}

// At the spawn place in an empty well: a turned cell in row -1 stops a turn.
TEST_F(ZunboWell, TurningAtTheSpawnPlace)
{
    // Direction 1 takes an offset (dx, dy) to (dy + 1, 2 - dx), so a cell at dx 3 would land in
    // row -1; that stops I, S and J. Direction 2 takes it to (2 - dy, dx - 1), so a cell at dx 0
    // does the same; that stops I, T, Z and L.
    const struct {
        int16_t kind;
        bool turns_1;
        bool turns_2;
    } cases[] = {
        {KIND_I, false, false}, {KIND_O, true, true},  {KIND_T, true, false}, {KIND_Z, true, false},
        {KIND_S, false, true},  {KIND_L, true, false}, {KIND_J, false, true},
    };
    for (const auto& c : cases)
        for (int16_t direction = 1; direction <= 2; ++direction) {
            SetUp();
            set_piece(c.kind, 3, 0, 3);
            ASSERT_EQ(place_piece(3, 0, 1, 0), 1);
            CellSet before = occupied_cells();
            std::vector<uint8_t> screen_before = screen_copy();
            rotate_piece(direction);
            bool turns = direction == 1 ? c.turns_1 : c.turns_2;
            // Compares the offsets in their stored order rather than the footprint, because a
            // turned O covers the same cells and would look unmoved.
            bool moved = std::memcmp(piece.cells, piece_shapes[c.kind], sizeof piece.cells) != 0;
            EXPECT_EQ(moved, turns) << "kind " << c.kind << " direction " << direction;
            EXPECT_EQ(occupied_cells(), piece_footprint()) << "kind " << c.kind;
            if (!turns) {
                EXPECT_EQ(occupied_cells(), before) << "kind " << c.kind;
                EXPECT_EQ(screen_changes(screen_before), 0) << "kind " << c.kind;
            }
            for (const auto& cell : occupied_cells())
                EXPECT_TRUE(cell_shows(cell.first, cell.second, 3)) << "kind " << c.kind;
        }
}

TEST_F(ZunboWell, OTurnsInPlace)
{
    set_piece(KIND_O, 3, 0, 2);
    ASSERT_EQ(place_piece(3, 0, 1, 0), 1);
    CellSet before = occupied_cells();
    rotate_piece(1);
    EXPECT_EQ(occupied_cells(), before);
    // The same four offsets in another order: (1, 0) goes to (1, 1), and (2, 1) goes to (2, 0).
    const PieceCell turned[4] = {{1, 1}, {2, 1}, {1, 0}, {2, 0}};
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(piece.cells[i].dx, turned[i].dx) << i;
        EXPECT_EQ(piece.cells[i].dy, turned[i].dy) << i;
    }
}

TEST_F(ZunboWell, TurningTheTBothWays)
{
    // Direction 1 is a quarter turn counterclockwise on the screen, where rows count downwards,
    // and direction 2 is its reverse. The T's cell (0, 1) becomes (1 + 1, 2 - 0) = (2, 2) one way
    // and (2 - 1, 0 - 1) = (1, -1) the other. Cells are compared by index, so a turn must keep
    // their order.
    const struct {
        int16_t direction;
        PieceCell cells[4];
    } cases[] = {
        {1, {{2, 2}, {1, 1}, {2, 1}, {2, 0}}},
        {2, {{1, -1}, {2, 0}, {1, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SetUp();
        ASSERT_EQ(place_piece(3, 5, 1, 0), 1);
        rotate_piece(c.direction);
        for (int16_t i = 0; i < 4; ++i) {
            EXPECT_EQ(piece.cells[i].dx, c.cells[i].dx) << c.direction << " cell " << i;
            EXPECT_EQ(piece.cells[i].dy, c.cells[i].dy) << c.direction << " cell " << i;
        }
        // A turn changes the offsets and leaves the position of the box alone.
        EXPECT_EQ(piece.x, 3);
        EXPECT_EQ(piece.y, 5);
        EXPECT_EQ(occupied_cells(), piece_footprint());
    }
}

TEST_F(ZunboWell, ITurnedTwiceLiesOneRowHigher)
{
    set_piece(KIND_I, 3, 5, 1);
    ASSERT_EQ(place_piece(3, 5, 1, 0), 1);
    rotate_piece(1);
    rotate_piece(1);
    // Two turns take (dx, dy) to (3 - dx, 1 - dy). The I's cells have dy 1, so they end at dy 0,
    // in row 5 instead of row 6, with the columns in reverse order. Two more turns undo this.
    const PieceCell twice[4] = {{3, 0}, {2, 0}, {1, 0}, {0, 0}};
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(piece.cells[i].dx, twice[i].dx) << i;
        EXPECT_EQ(piece.cells[i].dy, twice[i].dy) << i;
    }
    EXPECT_EQ(occupied_cells(), (CellSet{{3, 5}, {4, 5}, {5, 5}, {6, 5}}));
    rotate_piece(1);
    rotate_piece(1);
    EXPECT_EQ(std::memcmp(piece.cells, piece_shapes[KIND_I], sizeof piece.cells), 0);
}

TEST_F(ZunboWell, FourTurnsOrOneEachWayRestoreEveryShape)
{
    for (int16_t kind = 0; kind < PIECE_KINDS; ++kind) {
        // A 0 pads the third sequence and is skipped, leaving one turn each way.
        const int16_t sequences[3][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {1, 2, 0, 0}};
        for (const auto& turns : sequences) {
            SetUp();
            // At (3, 5) there is room for every turn: the offsets stay within dx 0 to 3 and dy -1
            // to 2, which means columns 3 to 6 and rows 4 to 7.
            set_piece(kind, 3, 5, 2);
            ASSERT_EQ(place_piece(3, 5, 1, 0), 1);
            for (int16_t direction : turns)
                if (direction)
                    rotate_piece(direction);
            EXPECT_EQ(std::memcmp(piece.cells, piece_shapes[kind], sizeof piece.cells), 0)
                << "kind " << kind << " first turn " << turns[0];
            EXPECT_EQ(occupied_cells(), piece_footprint());
        }
    }
}

TEST_F(ZunboWell, TurnRefusedBySettledCell)
{
    ASSERT_EQ(place_piece(3, 5, 1, 0), 1);
    well_cell(5, 7) = 3;  // where direction 1 would put the T's first cell
    std::vector<uint8_t> before = screen_copy();
    rotate_piece(1);
    EXPECT_EQ(std::memcmp(piece.cells, piece_shapes[KIND_T], sizeof piece.cells), 0);
    // The picture can stay the same although the piece's cells change from 1 to 2, because the
    // piece was drawn in its own shade, 2, from the start.
    EXPECT_EQ(screen_changes(before), 0);
    EXPECT_EQ(well_cell(5, 7), 3);
}

// A new piece holds 1 until its first shift or turn, which stores its shade
// whether or not the piece moves.
TEST_F(ZunboWell, NewPieceHoldsOneUntilFirstShiftOrTurn)
{
    const struct {
        const char* name;
        int16_t kind;
        // Lambdas without captures convert to plain function pointers, so the action can be a
        // field of the table.
        void (*act)();
        int16_t inner;
    } cases[] = {
        {"none", KIND_I, [] {}, 1},
        {"refused turn", KIND_I, [] { rotate_piece(1); }, 2},
        {"refused shift", KIND_T, [] { shift_piece(0, -1); }, 2},
        {"shift", KIND_I, [] { shift_piece(0, 1); }, 2},
        {"turn", KIND_T, [] { rotate_piece(1); }, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        set_piece(c.kind, 3, 0, 2);
        ASSERT_EQ(place_piece(3, 0, 1, 0), 1);
        c.act();
        // Redraws from the stored values, which makes them visible: the untouched new piece was
        // drawn with inner shade 2 and now shows 1. That is why inner serves for both checks
        // below.
        draw_well();
        for (const auto& cell : piece_footprint()) {
            EXPECT_EQ(well_cell(cell.first, cell.second), c.inner) << c.name;
            EXPECT_TRUE(cell_shows(cell.first, cell.second, c.inner)) << c.name;
        }
    }
}

TEST_F(ZunboWell, CellLookLeavesTheGapsAlone)
{
    fill_rect(64, 20, 164, 220, 1);
    well_cell(0, 0) = 2;
    draw_well();
    EXPECT_TRUE(cell_shows(0, 0, 2));
    EXPECT_TRUE(cell_shows(1, 0, -1));
    EXPECT_TRUE(cell_shows(9, 19, -1));
    const uint8_t* s = machine_screen();
    EXPECT_TRUE(region_is(s, 73, 20, 73, 219, 1));    // gap right of column 0
    EXPECT_TRUE(region_is(s, 64, 29, 163, 29, 1));    // gap under row 0
    EXPECT_TRUE(region_is(s, 163, 20, 164, 220, 1));  // right of column 9
    EXPECT_TRUE(region_is(s, 64, 219, 164, 220, 1));  // under row 19
}

TEST_F(ZunboWell, DrawWellUsesTheStoredShades)
{
    well_cell(4, 19) = 1;
    well_cell(5, 19) = 2;
    well_cell(6, 19) = 3;
    well_cell(7, 0) = -1;  // only the low two bits reach the screen
    // The fixture's piece has shade 2, yet the cells show 1, 2 and 3, so the colour comes from the
    // well and not from the piece.
    draw_well();
    EXPECT_TRUE(cell_shows(4, 19, 1));
    EXPECT_TRUE(cell_shows(5, 19, 2));
    EXPECT_TRUE(cell_shows(6, 19, 3));
    EXPECT_TRUE(cell_shows(7, 0, 3));
    EXPECT_TRUE(cell_shows(3, 19, -1));
}

// Stores the values without drawing them.
void fill_row(int16_t row, int8_t value)
{
    for (int16_t c = 0; c < WELL_COLUMNS; ++c)
        well_cell(c, row) = value;
}

TEST_F(ZunboWell, NoFullRowRemovesAndDrawsNothing)
{
    // Rows 10 to 19 get nine occupied cells out of ten. The hole is in column 9 for row 10 and in
    // column r mod 10 for the others, so it isn't tied to one column.
    for (int16_t r = 10; r < 20; ++r)
        fill_row(r, 2);
    well_cell(9, 10) = 0;
    for (int16_t r = 11; r < 20; ++r)
        well_cell(static_cast<int16_t>(r % 10), r) = 0;
    Well before = well;
    std::vector<uint8_t> screen_before = screen_copy();
    EXPECT_EQ(clear_rows(), 0);
    EXPECT_EQ(std::memcmp(before.cells, well.cells, sizeof well.cells), 0);
    EXPECT_EQ(screen_changes(screen_before), 0);
}

// Each row r holds a pattern of its own: column (r mod 10) empty, the rest r mod 3 + 1.
void mark_row(int16_t row)
{
    // Row 17 gets the value 3 with a hole in column 7. Hole and value together repeat only after
    // 30 rows, so the 20 rows all differ, and the hole keeps a marked row from being full.
    fill_row(row, static_cast<int8_t>(row % 3 + 1));
    well_cell(static_cast<int16_t>(row % 10), row) = 0;
}

// Tells whether the pattern that mark_row gave old_row is now in row, with its hole and its
// values.
bool row_holds_old_row(int16_t row, int16_t old_row)
{
    for (int16_t c = 0; c < WELL_COLUMNS; ++c) {
        int8_t expected = c == old_row % 10 ? 0 : static_cast<int8_t>(old_row % 3 + 1);
        if (well_cell(c, row) != expected)
            return false;
    }
    return true;
}

TEST_F(ZunboWell, TwoFullRowsWithOneBetween)
{
    for (int16_t r = 0; r < 20; ++r)
        mark_row(r);
    // Row 18 has one full row below it and drops by one to 19. Rows 0 to 16 have two below them
    // and drop by two, which leaves rows 0 and 1 empty.
    fill_row(17, 1);
    fill_row(19, 3);
    EXPECT_EQ(clear_rows(), 2);
    EXPECT_TRUE(row_holds_old_row(19, 18));
    for (int16_t r = 2; r <= 18; ++r)
        EXPECT_TRUE(row_holds_old_row(r, r - 2)) << "row " << r;
    for (int16_t c = 0; c < WELL_COLUMNS; ++c) {
        EXPECT_EQ(well_cell(c, 0), 0);
        EXPECT_EQ(well_cell(c, 1), 0);
    }
    // The rows were stored but not drawn, so the screen can agree with the well only if clear_rows
    // has drawn it.
    for (int16_t c = 0; c < WELL_COLUMNS; ++c)
        for (int16_t r = 0; r < WELL_ROWS; ++r)
            EXPECT_TRUE(cell_shows(c, r, well_cell(c, r) ? well_cell(c, r) : -1)) << c << "," << r;
}

// A full row that moves down into a just-emptied row is caught there too.
TEST_F(ZunboWell, AdjacentFullRowsAreAllRemoved)
{
    // The first four blocks end at the floor. The last fills rows 0 to 3, where no rows above can
    // move down.
    const struct {
        int16_t first, last;
    } cases[] = {{19, 19}, {18, 19}, {17, 19}, {16, 19}, {0, 3}};
    for (const auto& c : cases) {
        SetUp();
        for (int16_t r = 0; r < 20; ++r)
            mark_row(r);
        for (int16_t r = c.first; r <= c.last; ++r)
            fill_row(r, 2);
        // For rows 16 to 19 this is 4, so old rows 0 to 15 must end up in rows 4 to 19.
        int16_t count = c.last - c.first + 1;
        EXPECT_EQ(clear_rows(), count) << c.first;
        for (int16_t r = 0; r < count; ++r)
            for (int16_t col = 0; col < WELL_COLUMNS; ++col)
                EXPECT_EQ(well_cell(col, r), 0);
        // Runs zero times for the block at the top, where count is 4 and c.last is 3.
        for (int16_t r = count; r <= c.last; ++r)
            EXPECT_TRUE(row_holds_old_row(r, r - count)) << c.first << " row " << r;
        // Rows below the removed block must not move. Only the block at the top has any, rows 4 to
        // 19.
        for (int16_t r = c.last + 1; r < 20; ++r)
            EXPECT_TRUE(row_holds_old_row(r, r)) << c.first << " row " << r;
    }
}

}  // namespace
