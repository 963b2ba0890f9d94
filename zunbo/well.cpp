/*
 * Keeps the grid of occupied cells and moves the current piece through it. The falling piece is
 * itself stored in the grid, so a shift or turn first lifts its cells out, tests the new place,
 * then puts them back or erases and redraws the piece there. These steps go through place_piece,
 * which reads the offsets in the shared piece, so those must match the place meant at each call.
 * Row clearing treats the current piece's cells like any others and leaves piece.y alone, so it
 * belongs after the piece has come to rest.
 */
#include "well.h"

#include "screen.h"

const PieceCell piece_shapes[PIECE_KINDS][PIECE_CELLS] = {
    {{0, 1}, {1, 1}, {2, 1}, {3, 1}},  // I
    {{1, 0}, {1, 1}, {2, 0}, {2, 1}},  // O
    {{0, 1}, {1, 0}, {1, 1}, {2, 1}},  // T
    {{0, 0}, {1, 0}, {1, 1}, {2, 1}},  // Z
    {{1, 1}, {2, 0}, {2, 1}, {3, 0}},  // S
    {{0, 1}, {1, 1}, {2, 0}, {2, 1}},  // L
    {{1, 0}, {1, 1}, {2, 1}, {3, 1}},  // J
};

Well well;
Piece piece;

int8_t& well_cell(int16_t column, int16_t row)
{
    return well.cells[row + WELL_ROWS * column];
}

// Inner shade 0 draws the cell empty; any other shade as an occupied cell.
static void draw_cell(int16_t column, int16_t row, int16_t occupied, int16_t inner)
{
    // Occupancy alone picks the branch: an erase passes 0 for it while inner still carries the
    // piece's shade.
    int16_t x = WELL_LEFT + CELL_PITCH * column;
    int16_t y = WELL_TOP + CELL_PITCH * row;
    if (!occupied) {
        fill_rect(x, y, x + 8, y + 8, 0);
        return;
    }
    fill_rect(x, y, x + 8, y + 8, 3);
    fill_rect(x + 1, y + 1, x + 7, y + 7, inner);
}

// Negative columns and rows wrap to large unsigned values and fail with the rest.
static bool inside_well(int16_t column, int16_t row)
{
    return static_cast<uint16_t>(column) < static_cast<uint16_t>(WELL_COLUMNS) &&
           static_cast<uint16_t>(row) < static_cast<uint16_t>(WELL_ROWS);
}

// A non-zero value needs all four cells empty, the value 0 needs them occupied.
static bool piece_fits(int16_t x, int16_t y, int16_t value)
{
    for (const PieceCell& cell : piece.cells) {
        int16_t column = x + cell.dx;
        int16_t row = y + cell.dy;
        if (!inside_well(column, row))
            return false;
        if ((well_cell(column, row) == 0) == (value == 0))
            return false;
    }
    return true;
}

// Value 0 erases and any other value places. The test covers all four cells before the first is
// touched, so a refusal changes nothing. With PLACE_NO_TEST the caller must already know the cells
// lie inside the well, since well_cell checks no bounds.
int16_t place_piece(int16_t x, int16_t y, int16_t value, int16_t flags)
{
    if (!(flags & PLACE_NO_TEST) && !piece_fits(x, y, value))
        return 0;
    for (const PieceCell& cell : piece.cells) {
        int16_t column = x + cell.dx;
        int16_t row = y + cell.dy;
        if (!(flags & PLACE_NO_DRAW))
            draw_cell(column, row, value != 0, piece.shade);
        if (!(flags & PLACE_NO_WRITE))
            well_cell(column, row) = static_cast<int8_t>(value & 0xFF);
    }
    return 1;
}

int16_t shift_piece(int16_t dx, int16_t dy)
{
    int16_t x = piece.x;
    int16_t y = piece.y;
    if (!place_piece(x, y, 0, PLACE_NO_DRAW))
        return 0;
    if (!place_piece(x + dx, y + dy, piece.shade, PLACE_NO_DRAW + PLACE_NO_WRITE)) {
        place_piece(x, y, piece.shade, PLACE_NO_DRAW);
        return 0;
    }
    // The old image goes first, because erasing after the draw would wipe cells the two places
    // share.
    place_piece(x, y, 0, PLACE_NO_TEST + PLACE_NO_WRITE);
    place_piece(x + dx, y + dy, piece.shade, PLACE_NO_TEST);
    piece.x = x + dx;
    piece.y = y + dy;
    return 1;
}

// Direction 1 turns counter-clockwise on the screen, any other clockwise,
// both about the middle (1.5, 0.5) of the piece's box.
static PieceCell turned_cell(PieceCell cell, int16_t direction)
{
    // The flat I, (0,1) to (3,1), becomes (2,2), (2,1), (2,0), (2,-1), so with piece.y at 0 the
    // turn is refused for reaching row -1.
    if (direction == 1)
        return {static_cast<int16_t>(cell.dy + 1), static_cast<int16_t>(2 - cell.dx)};
    return {static_cast<int16_t>(2 - cell.dy), static_cast<int16_t>(cell.dx - 1)};
}

static void set_cells(const PieceCell (&cells)[PIECE_CELLS])
{
    for (int16_t i = 0; i < PIECE_CELLS; ++i)
        piece.cells[i] = cells[i];
}

void rotate_piece(int16_t direction)
{
    PieceCell old_cells[PIECE_CELLS];
    PieceCell new_cells[PIECE_CELLS];
    for (int16_t i = 0; i < PIECE_CELLS; ++i) {
        old_cells[i] = piece.cells[i];
        new_cells[i] = turned_cell(piece.cells[i], direction);
    }
    if (!place_piece(piece.x, piece.y, 0, PLACE_NO_DRAW))
        return;
    set_cells(new_cells);
    if (!place_piece(piece.x, piece.y, piece.shade, PLACE_NO_DRAW + PLACE_NO_WRITE)) {
        set_cells(old_cells);
        place_piece(piece.x, piece.y, piece.shade, PLACE_NO_DRAW);
        return;
    }
    // The old offsets return briefly because the erase draws from piece.cells; the new ones would
    // blank the wrong cells.
    set_cells(old_cells);
    place_piece(piece.x, piece.y, 0, PLACE_NO_TEST + PLACE_NO_WRITE);
    set_cells(new_cells);
    place_piece(piece.x, piece.y, piece.shade, PLACE_NO_TEST);
}

void draw_well()
{
    for (int16_t row = 0; row < WELL_ROWS; ++row)
        for (int16_t column = 0; column < WELL_COLUMNS; ++column) {
            int8_t value = well_cell(column, row);
            draw_cell(column, row, value != 0, value);
        }
}

static bool row_is_full(int16_t row)
{
    for (int16_t column = 0; column < WELL_COLUMNS; ++column)
        if (well_cell(column, row) == 0)
            return false;
    return true;
}

// Every row above moves one down and row 0 comes in empty.
static void remove_row(int16_t row)
{
    // Copying runs upward from the removed row, so each source row is read before it is
    // overwritten.
    for (int16_t above = row; above >= 1; --above)
        for (int16_t column = 0; column < WELL_COLUMNS; ++column)
            well_cell(column, above) = well_cell(column, above - 1);
    for (int16_t column = 0; column < WELL_COLUMNS; ++column)
        well_cell(column, 0) = 0;
}

int16_t clear_rows()
{
    int16_t count = 0;
    // Going down, the rows already passed are not full and stay so as they shift, so one pass
    // finds every full row.
    for (int16_t row = 0; row < WELL_ROWS; ++row)
        // The row is looked at again: it now holds what lay above it.
        while (row_is_full(row)) {
            remove_row(row);
            ++count;
        }
    if (count > 0)
        draw_well();
    return count;
}
