// The well of settled cells, the seven piece shapes and the current piece,
// with the operations that test, place, shift, turn and clear them. Every
// change that shows is drawn at once.
#pragma once
#include <cstdint>

const int16_t WELL_COLUMNS = 10;
const int16_t WELL_ROWS = 20;
const int16_t WELL_CELLS = WELL_COLUMNS * WELL_ROWS;
const int16_t PIECE_CELLS = 4;
const int16_t PIECE_KINDS = 7;

const int16_t WELL_LEFT = 64;   // screen x of column 0
const int16_t WELL_TOP = 20;    // screen y of row 0
const int16_t CELL_PITCH = 10;  // a 9-pixel cell and a 1-pixel gap

// Flags of place_piece.
const int16_t PLACE_NO_TEST = 1;   // skip the fit test
const int16_t PLACE_NO_DRAW = 2;   // draw nothing
const int16_t PLACE_NO_WRITE = 4;  // store nothing

// Column after column: cell (c, r) is cells[r + WELL_ROWS * c]; 0 is empty,
// any other value is occupied and is the inner shade when the well is drawn.
struct Well {
    int8_t cells[WELL_CELLS];
};

struct PieceCell {
    int16_t dx;
    int16_t dy;
};

struct Piece {
    PieceCell cells[PIECE_CELLS];  // offsets from (x, y)
    int16_t x;                     // column of the position
    int16_t y;                     // row of the position
    int16_t shade;                 // inner shade whenever the piece is drawn
};

// I, O, T, Z, S, L, J, each in a box of 4 columns x 2 rows.
extern const PieceCell piece_shapes[PIECE_KINDS][PIECE_CELLS];

extern Well well;
extern Piece piece;

int8_t& well_cell(int16_t column, int16_t row);

int16_t place_piece(int16_t x, int16_t y, int16_t value, int16_t flags);
int16_t shift_piece(int16_t dx, int16_t dy);
void rotate_piece(int16_t direction);
void draw_well();
int16_t clear_rows();
