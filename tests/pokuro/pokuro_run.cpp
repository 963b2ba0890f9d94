/*
 * Runs the built program on a key script and works out on its own what that run should lead to.
 * Games are planned by calling the game's rules directly on the globals tile_board, removed_count
 * and score, which first_deal sets from a fixture; the resulting moves become key lines for
 * run_pokuro. The expected picture is built up in one static image: expect_title_screen starts it,
 * the other expect functions paint over it, and expected_screen hands out a copy.
 * screen_difference then compares such a copy with a screen dump.
 */
#include "pokuro_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "fixture_text.h"
#include "screen_check.h"

// Column first, then row. The order matters, since each cell is meant for the board that the moves
// before it leave; {10, 6} comes twice in a row because other tiles have taken the place of the
// removed ones.
const std::vector<Cell> ALL_CLEAR_MOVES = {
    {9, 4},  {15, 5}, {16, 6}, {10, 8}, {10, 6},  {10, 6}, {12, 9}, {14, 6}, {1, 2},
    {0, 2},  {4, 9},  {3, 4},  {2, 3},  {4, 8},   {5, 8},  {5, 10}, {4, 10}, {2, 10},
    {1, 9},  {16, 7}, {15, 9}, {16, 5}, {12, 10}, {7, 6},  {6, 7},  {8, 9},  {6, 7},
    {8, 9},  {5, 9},  {4, 9},  {6, 9},  {3, 9},   {7, 11}, {7, 10}, {3, 9},  {2, 10},
    {3, 11}, {2, 11}, {0, 8},  {0, 8},  {1, 9},   {0, 9},  {0, 8},  {0, 10}, {0, 11},
};

// Four lines, each ended by a line end; the Japanese as in the comments.
const char USAGE_TEXT[] =
    " usage: pokuro [/s] [/m] [filename[.bf4]] [/?]\n"
    // "         /s  (0,0)-(80,16)を駒データとしてセーブする."
    "         /s  (0,0)-(80,16)\x82\xF0\x8B\xEE\x83"
    "f\x81[\x83^\x82\xC6\x82\xB5\x82\xC4"
    "\x83Z\x81[\x83u\x82\xB7\x82\xE9.\n"
    // "         /m  vormaを常駐させていない場合に必要."
    "         /m  vorma\x82\xF0\x8F\xED\x92\x93\x82\xB3\x82\xB9\x82\xC4\x82\xA2\x82\xC8\x82\xA2"
    "\x8F\xEA\x8D\x87\x82\xC9\x95K\x97v.\n"
    // "   filename  駒データファイル."
    "   filename  \x8B\xEE\x83"
    "f\x81[\x83^\x83t\x83@\x83"
    "C\x83\x8B.\n";

std::string folder_with_tiles()
{
    std::string folder = make_temp_dir();
    // The program runs in this folder, so it works on a copy of the tile file and not on the built
    // one.
    write_file_bytes(folder + "/pokuro.bf4", read_file_bytes(POKURO_TILE_FILE));
    return folder;
}

RunResult run_pokuro(const std::string& folder, const std::vector<std::string>& args,
                     const std::string& keys, uint32_t clock,
                     const std::vector<std::pair<std::string, std::string>>& env)
{
    RunRequest request;
    request.program = program_under_test(POKURO_PROGRAM);
    request.args = args;
    request.keys = keys;
    request.dir = folder;
    request.env = env;
    // The clock decides the deal, so the same seconds give the same board as the fixture.
    request.env.push_back({"MG_TIME", std::to_string(clock)});
    RunResult result = run_program(request);
    // Nothing of pokuro's own goes there but, after a start that failed, the
    // one line on the tile file it looked for; a sanitizer's report would.
    bool failed_start_line = result.status == 1 && result.err.find('\n') == result.err.size() - 1 &&
                             (result.err.rfind("pokuro: the tile file ", 0) == 0 ||
                              result.err.rfind("pokuro: no tile file ", 0) == 0);
    // The first line end must also be the last character, which admits a single line, and rfind
    // from position 0 tests for a prefix. ADD_FAILURE records the failure without leaving, so the
    // caller still gets its result.
    if (!result.err.empty() && !failed_start_line)
        ADD_FAILURE() << "pokuro wrote to standard error:\n" << result.err;
    return result;
}

std::vector<uint8_t> dump_in(const std::string& folder, const char* name)
{
    return read_file_bytes(folder + "/" + name);
}

static std::string fixture(const char* name)
{
    return std::string(POKURO_FIXTURES) + "/" + name;
}

Board dealt_board(uint32_t clock, int16_t game)
{
    const std::vector<std::string>& rows =
        fixture_block(fixture("deals.txt"), std::to_string(clock) + " game " + std::to_string(game));
    // All cells start at 0, and the loops stop at the end of the fixture's text, so anything it
    // lacks stays empty. Cells are stored column by column: with 12 rows, row 2 of column 3 is
    // cell 2 + 12 * 3 = 38.
    Board board = {};
    for (int16_t r = 0; r < BOARD_ROWS && r < int16_t(rows.size()); ++r)
        for (int16_t c = 0; c < BOARD_COLUMNS && c < int16_t(rows[r].size()); ++c)
            board.cells[r + BOARD_ROWS * c] = uint8_t(rows[r][c] - '0');
    return board;
}

Board first_deal(uint32_t clock)
{
    // The rules work on these three globals, so all of them have to be reset before a game is
    // planned or replayed.
    tile_board = dealt_board(clock, 1);
    removed_count = 0;
    score = 0;
    return tile_board;
}

// Tiles in the group at the cell, the board left as it was.
static int16_t group_size(int16_t column, int16_t row)
{
    // Finds the size by really removing the group and reading how far removed_count rose, then
    // puts the board and the count back.
    Board before = tile_board;
    int16_t removed = removed_count;
    remove_group(column, row);
    int16_t size = int16_t(removed_count - removed);
    tile_board = before;
    removed_count = removed;
    return size;
}

static Cell biggest_group()
{
    // Stays {-1, -1} when no cell belongs to a group. Only a strictly larger group replaces the
    // best, so of equal ones the first met wins, going through the columns from the left and each
    // from row 0 down. That keeps the plan the same on every run.
    Cell best = {-1, -1};
    int16_t best_size = 0;
    for (int16_t c = 0; c < BOARD_COLUMNS; ++c)
        for (int16_t r = 0; r < BOARD_ROWS; ++r)
            if (is_group(c, r) && group_size(c, r) > best_size) {
                best_size = group_size(c, r);
                best = {c, r};
            }
    return best;
}

static Plan summary(const std::vector<Cell>& moves)
{
    // Reads the live globals, so it is to be called after the last move and before anything else
    // changes the board.
    return Plan{moves, tile_board, removed_count, score};
}

Plan plan_game(uint32_t clock)
{
    first_deal(clock);
    std::vector<Cell> moves;
    // This condition also keeps biggest_group from returning {-1, -1} to make_move.
    while (any_move_left()) {
        Cell move = biggest_group();
        make_move(move.column, move.row);
        moves.push_back(move);
    }
    return summary(moves);
}

Plan replay(uint32_t clock, const std::vector<Cell>& moves)
{
    first_deal(clock);
    for (const Cell& move : moves) {
        // A move that hits no group ends the replay with -1 for both counts. A real plan counts
        // its removed tiles up from 0, so the two cannot be taken for each other.
        if (!is_group(move.column, move.row))
            return Plan{{}, tile_board, -1, -1};
        make_move(move.column, move.row);
    }
    return summary(moves);
}

std::string repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

std::string keys_for_move(Cell& cursor, Cell target)
{
    // Steps to the right with wrap-around. The width is added first because % keeps a negative
    // sign in C++: from column 5 to 2 gives (-3 + 20) % 20 = 17, which is more than half of 20 and
    // becomes 3 steps left. Exactly half goes right, or down for rows.
    int16_t right = int16_t((target.column - cursor.column + BOARD_COLUMNS) % BOARD_COLUMNS);
    int16_t down = int16_t((target.row - cursor.row + BOARD_ROWS) % BOARD_ROWS);
    std::string keys = right <= BOARD_COLUMNS / 2 ? repeat("right\n", right)
                                                  : repeat("left\n", int16_t(BOARD_COLUMNS - right));
    keys += down <= BOARD_ROWS / 2 ? repeat("down\n", down) : repeat("up\n", int16_t(BOARD_ROWS - down));
    // The caller's cursor moves along, so the next call counts its steps from here.
    cursor = target;
    return keys + "space\n";
}

std::string keys_for_moves(const std::vector<Cell>& moves)
{
    // The script counts from cell (0, 0), so the game's cursor must be there when these keys
    // begin.
    Cell cursor = {0, 0};
    std::string keys;
    for (const Cell& move : moves)
        keys += keys_for_move(cursor, move);
    return keys;
}

Cell lone_tile(const Board& board)
{
    // is_group looks at the global board, so this replaces whatever game was on it; removed_count
    // and score stay as they were.
    tile_board = board;
    for (int16_t c = 0; c < BOARD_COLUMNS; ++c)
        for (int16_t r = 0; r < BOARD_ROWS; ++r)
            if (board_cell(c, r) && !is_group(c, r))
                return {c, r};
    // Returned when every tile on the board has a neighbour of its kind, or no tile is left.
    return {-1, -1};
}

// 256 rows of 256 bytes, with four pixels in a byte.
const size_t SCREEN_BYTES = 65536;

static std::vector<uint8_t> expected(SCREEN_BYTES);

void expect_title_screen()
{
    expected.assign(SCREEN_BYTES, 0);
    // Only the 640 x 240 pixels in view get shade 1. The rest of the image stays 0, and it counts
    // too, since whole dumps are compared.
    fill_region(expected.data(), 0, 0, 639, 239, 1);
    paint_picture(expected.data(), fixture("title.txt"), "title", 352, 48);
    paint_picture(expected.data(), fixture("title.txt"), "version", 352, 64);
    paint_picture(expected.data(), fixture("title.txt"), "labels", 352, 128);
}

void expect_counters(int16_t rest, int16_t score_shown, int16_t hi_rest, int16_t hi_score)
{
    // The four numbers stand 16 pixels apart, beginning level with the labels that
    // expect_title_screen paints at (352, 128).
    paint_number(expected.data(), 424, 128, rest);
    paint_number(expected.data(), 424, 144, score_shown);
    paint_number(expected.data(), 424, 160, hi_rest);
    paint_number(expected.data(), 424, 176, hi_score);
}

// Each cell 16 pixels square from (16, 16): its tile's picture from the tile
// file (16 rows of 4 bytes after the 10-byte header), or blank.
void expect_board(const Board& board)
{
    // Read on the first call and kept for the later ones.
    static const std::vector<uint8_t> tiles = read_file_bytes(POKURO_TILE_FILE);
    for (int16_t c = 0; c < BOARD_COLUMNS; ++c)
        for (int16_t r = 0; r < BOARD_ROWS; ++r) {
            int16_t x = int16_t(16 * c + 16), y = int16_t(16 * r + 16);
            uint8_t kind = board.cells[r + BOARD_ROWS * c];
            for (int16_t i = 0; i < 16; ++i)
                for (int16_t j = 0; j < 16; ++j) {
                    // For kind 2, row 3, pixel 5 this is 10 + 64 + 12 + 1 = 87, and the shade is
                    // in bits 2 and 3 of that byte. For kind 0 the offset means nothing, so the
                    // next line tests kind before it reads.
                    size_t at = 10 + (kind - 1) * 64 + i * 4 + j / 4;
                    int16_t shade = kind && at < tiles.size() ? (tiles[at] >> (2 * (j % 4))) & 3 : 0;
                    put_shade(expected.data(), int16_t(x + j), int16_t(y + i), shade);
                }
        }
}

void expect_cursor(Cell cell)
{
    static const char* const CORNERS[16] = {
        "XXXX........XXXX", "XXX..........XXX", "XX............XX", "X..............X",
        "................", "................", "................", "................",
        "................", "................", "................", "................",
        "X..............X", "XX............XX", "XXX..........XXX", "XXXX........XXXX",
    };
    int16_t left = int16_t(16 * cell.column + 16), top = int16_t(16 * cell.row + 16);
    for (int16_t i = 0; i < 16; ++i)
        for (int16_t j = 0; j < 16; ++j)
            if (CORNERS[i][j] == 'X') {
                int16_t x = int16_t(left + j), y = int16_t(top + i);
                // Inverts the shade already there (0 to 3, 1 to 2), so the board must be painted
                // first. A second call for the same cell takes the cursor off again.
                put_shade(expected.data(), x, y, int16_t(3 - pixel_at(expected.data(), x, y)));
            }
}

void expect_label(int16_t x, int16_t y, const char* name)
{
    paint_picture(expected.data(), fixture("labels.txt"), name, x, y);
}

void expect_blank(int16_t x0, int16_t y0, int16_t x1, int16_t y1)
{
    fill_region(expected.data(), x0, y0, x1, y1, 0);
}

std::vector<uint8_t> expected_screen()
{
    // A copy, so a test can keep it while it paints the next picture.
    return expected;
}

// The parameter expected hides the static image of that name, so any two dumps can be compared.
std::string screen_difference(const std::vector<uint8_t>& dump, const std::vector<uint8_t>& expected)
{
    if (dump.size() != expected.size())
        return "the dump has " + std::to_string(dump.size()) + " bytes";
    int32_t differing = 0, first = -1;
    for (size_t i = 0; i < dump.size(); ++i)
        if (dump[i] != expected[i]) {
            if (first < 0)
                first = int32_t(i);
            ++differing;
        }
    if (differing == 0)
        return "";
    // Turns the byte offset back into a place: 12304 is row 48, byte 16, so pixel (64, 48), the
    // leftmost of the four in that byte.
    return std::to_string(differing) + " bytes differ, the first at pixel (" +
           std::to_string(first % 256 * 4) + ", " + std::to_string(first / 256) + ")";
}
