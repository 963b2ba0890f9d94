#include "pokuro_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "machine.h"
#include "screen.h"
#include "screen_check.h"
#include "testing.h"
#include "text.h"
#include "tileset.h"

const std::vector<Cell> ALL_CLEAR_MOVES = {
    {9, 4},  {15, 5}, {16, 6}, {10, 8}, {10, 6}, {10, 6}, {12, 9}, {14, 6}, {1, 2},
    {0, 2},  {4, 9},  {3, 4},  {2, 3},  {4, 8},  {5, 8},  {5, 10}, {4, 10}, {2, 10},
    {1, 9},  {16, 7}, {15, 9}, {16, 5}, {12, 10}, {7, 6}, {6, 7},  {8, 9},  {6, 7},
    {8, 9},  {5, 9},  {4, 9},  {6, 9},  {3, 9},  {7, 11}, {7, 10}, {3, 9},  {2, 10},
    {3, 11}, {2, 11}, {0, 8},  {0, 8},  {1, 9},  {0, 9},  {0, 8},  {0, 10}, {0, 11},
};

const char TEXT_ALL_CLEAR[] = "\x91\x53\x8F\xC1\x82\xB5\x82\xBE\x81\x60!";    // 全消しだ〜!
const char TEXT_HI_SCORE[] = "HiScore!";
const char TEXT_GAME_OVER[] = "\x82\x66" "ame \x82\x6E" "ver";                // Ｇame Ｏver
const char TEXT_START_AGAIN[] = "\x82\x72:\x8E\x6E\x82\xDF\x82\xA9\x82\xE7";  // Ｓ:始めから
const char TEXT_QUIT[] = "\x82\x70:\x8F\x49    \x97\xB9";                      // Ｑ:終    了
const char TEXT_RESTART[] = "\x82\x72:\x8D\xC5\x8F\x89\x82\xA9\x82\xE7";      // Ｓ:最初から
const char TEXT_CARRY_ON[] = "\x91\xBC:\x91\xB1    \x8D\x73";                 // 他:続    行

// Four lines, each ended by a line end; the Japanese as in the comments.
const char USAGE_TEXT[] =
    " usage: pokuro [/s] [/m] [filename[.bf4]] [/?]\n"
    // "         /s  (0,0)-(80,16)を駒データとしてセーブする."
    "         /s  (0,0)-(80,16)\x82\xF0\x8B\xEE\x83" "f\x81[\x83^\x82\xC6\x82\xB5\x82\xC4"
    "\x83Z\x81[\x83u\x82\xB7\x82\xE9.\n"
    // "         /m  vormaを常駐させていない場合に必要."
    "         /m  vorma\x82\xF0\x8F\xED\x92\x93\x82\xB3\x82\xB9\x82\xC4\x82\xA2\x82\xC8\x82\xA2"
    "\x8F\xEA\x8D\x87\x82\xC9\x95K\x97v.\n"
    // "   filename  駒データファイル."
    "   filename  \x8B\xEE\x83" "f\x81[\x83^\x83t\x83@\x83" "C\x83\x8B.\n";

std::string folder_with_tiles()
{
    std::string folder = make_temp_dir();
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
    request.env.push_back({"MG_TIME", std::to_string(clock)});
    RunResult result = run_program(request);
    // Nothing of pokuro's own goes there; a sanitizer's report would.
    if (!result.err.empty())
        ADD_FAILURE() << "pokuro wrote to standard error:\n" << result.err;
    return result;
}

std::vector<uint8_t> dump_in(const std::string& folder, const char* name)
{
    return read_file_bytes(folder + "/" + name);
}

Board first_deal(uint32_t clock)
{
    std::srand(clock & 0xFFFF);
    removed_count = 0;
    score = 0;
    deal_board();
    return tile_board;
}

// Tiles in the group at the cell, the board left as it was.
static int16_t group_size(int16_t column, int16_t row)
{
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
    return Plan{moves, tile_board, removed_count, score};
}

Plan plan_game(uint32_t clock)
{
    first_deal(clock);
    std::vector<Cell> moves;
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
        if (!is_group(move.column, move.row))
            return Plan{{}, tile_board, -1, -1};
        make_move(move.column, move.row);
    }
    return summary(moves);
}

static std::string repeat(const char* line, int16_t times)
{
    std::string text;
    for (int16_t i = 0; i < times; ++i)
        text += line;
    return text;
}

std::string keys_for_move(Cell& cursor, Cell target)
{
    int16_t right = int16_t((target.column - cursor.column + BOARD_COLUMNS) % BOARD_COLUMNS);
    int16_t down = int16_t((target.row - cursor.row + BOARD_ROWS) % BOARD_ROWS);
    std::string keys = right <= BOARD_COLUMNS / 2 ? repeat("right\n", right)
                                                  : repeat("left\n", int16_t(BOARD_COLUMNS - right));
    keys += down <= BOARD_ROWS / 2 ? repeat("down\n", down)
                                   : repeat("up\n", int16_t(BOARD_ROWS - down));
    cursor = target;
    return keys + "space\n";
}

std::string keys_for_moves(const std::vector<Cell>& moves)
{
    Cell cursor = {0, 0};
    std::string keys;
    for (const Cell& move : moves)
        keys += keys_for_move(cursor, move);
    return keys;
}

Cell lone_tile(const Board& board)
{
    tile_board = board;
    for (int16_t c = 0; c < BOARD_COLUMNS; ++c)
        for (int16_t r = 0; r < BOARD_ROWS; ++r)
            if (board_cell(c, r) && !is_group(c, r))
                return {c, r};
    return {-1, -1};
}

static const TileSet& built_tiles()
{
    static TileSet tiles = {0, 0, 0, nullptr};
    if (!tiles.data)
        tileset_load(tiles, POKURO_TILE_FILE);
    return tiles;
}

void expect_title_screen()
{
    machine_test_reset();
    font_init(8, 16);
    clear_screen(1);
    draw_text(352, 48, "Clumpa for Mobile Gear", 3, SHADE_NONE);
    draw_text(352, 64, "Version 1.0  2026", 3, SHADE_NONE);
    draw_text(352, 128, "  \x82\x71" "est:", 3, SHADE_NONE);   //   Ｒest:
    draw_text(352, 144, " \x82\x72" "core:", 3, SHADE_NONE);   //  Ｓcore:
    draw_text(352, 160, " HiRest:", 3, SHADE_NONE);
    draw_text(352, 176, "HiScore:", 3, SHADE_NONE);
}

void expect_counters(int16_t rest, int16_t score_shown, int16_t hi_rest, int16_t hi_score)
{
    draw_number(424, 128, 5, uint32_t(int32_t(rest)));
    draw_number(424, 144, 5, uint32_t(int32_t(score_shown)));
    draw_number(424, 160, 5, uint32_t(int32_t(hi_rest)));
    draw_number(424, 176, 5, uint32_t(int32_t(hi_score)));
}

void expect_board(const Board& board)
{
    for (int16_t c = 0; c < BOARD_COLUMNS; ++c)
        for (int16_t r = 0; r < BOARD_ROWS; ++r) {
            int16_t x = int16_t(16 * c + 16), y = int16_t(16 * r + 16);
            uint8_t kind = board.cells[r + BOARD_ROWS * c];
            if (kind)
                tileset_draw(built_tiles(), x, y, int16_t(kind - 1));
            else
                fill_rect(x, y, int16_t(x + 15), int16_t(y + 15), 0);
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
                put_pixel(x, y, int16_t(3 - pixel_at(machine_screen(), x, y)));
            }
}

void expect_text(int16_t x, int16_t y, const char* text)
{
    draw_text(x, y, text, 3, 0);
}

std::vector<uint8_t> expected_screen()
{
    return std::vector<uint8_t>(machine_screen(), machine_screen() + MACHINE_SCREEN_BYTES);
}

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
    return std::to_string(differing) + " bytes differ, the first at pixel (" +
           std::to_string(first % 256 * 4) + ", " + std::to_string(first / 256) + ")";
}
