#include "game.h"

#include "board.h"
#include "keys.h"
#include "machine.h"
#include "score_file.h"
#include "screen.h"
#include "text.h"

int16_t cursor_column;
int16_t cursor_row;
int16_t hi_score = 0;
int16_t hi_rest = BOARD_CELLS;
const char score_file[] = "pokuro.scr";
TileSet game_tiles;

// Small triangles in the four corners of a cell, inverted by XOR.
const uint8_t cursor_mask[CURSOR_ROWS][CURSOR_ROW_BYTES] = {
    {0xFF, 0x00, 0x00, 0xFF}, {0x3F, 0x00, 0x00, 0xFC}, {0x0F, 0x00, 0x00, 0xF0},
    {0x03, 0x00, 0x00, 0xC0}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00},
    {0x03, 0x00, 0x00, 0xC0}, {0x0F, 0x00, 0x00, 0xF0}, {0x3F, 0x00, 0x00, 0xFC},
    {0xFF, 0x00, 0x00, 0xFF},
};

const int16_t CELL_ROW_BYTES = 4;

const int16_t NUMBER_X = 424;
const int16_t NUMBER_DIGITS = 5;
const int16_t REST_Y = 128;
const int16_t SCORE_Y = 144;
const int16_t HI_REST_Y = 160;
const int16_t HI_SCORE_Y = 176;

// Messages sit in the middle of the board, centred on x = 176.
const int16_t ALL_CLEAR_Y = 80;
const int16_t RECORD_MESSAGE_X = 144;
const int16_t RECORD_MESSAGE_Y = 96;
const int16_t MESSAGE_SHADE = 3;
const int16_t MESSAGE_BACKGROUND = 0;
const int16_t ALL_CLEAR_BONUS = 1000;

// Shift-JIS, as the font service reads them.
const char TEXT_ALL_CLEAR[] = "\x91\x53\x8F\xC1\x82\xB5\x82\xBE\x81\x60!";  // 全消しだ〜!
const char TEXT_HI_SCORE[] = "HiScore!";
const char TEXT_GAME_OVER[] = "\x82\x66"
                              "ame \x82\x6Ever";                              // Ｇame Ｏver
const char TEXT_START_AGAIN[] = "\x82\x72:\x8E\x6E\x82\xDF\x82\xA9\x82\xE7";  // Ｓ:始めから
const char TEXT_QUIT[] = "\x82\x70:\x8F\x49    \x97\xB9";                     // Ｑ:終    了
const char TEXT_RESTART[] = "\x82\x72:\x8D\xC5\x8F\x89\x82\xA9\x82\xE7";      // Ｓ:最初から
const char TEXT_CARRY_ON[] = "\x91\xBC:\x91\xB1    \x8D\x73";                 // 他:続    行

const int16_t GAME_GOES_ON = -1;

static int16_t cell_x(int16_t column)
{
    return int16_t(BOARD_LEFT + CELL_SIZE * column);
}

static int16_t cell_y(int16_t row)
{
    return int16_t(BOARD_TOP + CELL_SIZE * row);
}

static void clear_cell(int16_t x, int16_t y)
{
    uint8_t* screen = machine_screen();
    for (int16_t i = 0; i < CELL_SIZE; ++i) {
        uint16_t offset = screen_offset(x, int16_t(y + i));
        for (int16_t k = 0; k < CELL_ROW_BYTES; ++k)
            screen[uint16_t(offset + k)] = 0;
    }
}

void draw_board()
{
    for (int16_t row = 0; row < BOARD_ROWS; ++row)
        for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
            uint8_t kind = board_cell(column, row);
            if (kind)
                tileset_draw(game_tiles, cell_x(column), cell_y(row), int16_t(kind - 1));
            else
                clear_cell(cell_x(column), cell_y(row));
        }
}

void toggle_cursor(int16_t column, int16_t row)
{
    uint8_t* screen = machine_screen();
    for (int16_t i = 0; i < CURSOR_ROWS; ++i) {
        uint16_t offset = screen_offset(cell_x(column), int16_t(cell_y(row) + i));
        for (int16_t k = 0; k < CURSOR_ROW_BYTES; ++k)
            screen[uint16_t(offset + k)] ^= cursor_mask[i][k];
    }
}

void move_cursor(int16_t column_step, int16_t row_step)
{
    toggle_cursor(cursor_column, cursor_row);
    cursor_column = int16_t((cursor_column + column_step + BOARD_COLUMNS) % BOARD_COLUMNS);
    cursor_row = int16_t((cursor_row + row_step + BOARD_ROWS) % BOARD_ROWS);
    toggle_cursor(cursor_column, cursor_row);
}

// Counters are signed 16-bit; the field shows them widened with their sign.
static void show_number(int16_t y, int16_t value)
{
    draw_number(NUMBER_X, y, NUMBER_DIGITS, uint32_t(int32_t(value)));
}

static void show_message(int16_t x, int16_t y, const char* text)
{
    draw_text(x, y, text, MESSAGE_SHADE, MESSAGE_BACKGROUND);
}

static void start_game()
{
    removed_count = 0;
    score = 0;
    cursor_row = 0;
    cursor_column = 0;
    deal_board();
    show_number(REST_Y, BOARD_CELLS);
    show_number(SCORE_Y, 0);
    show_number(HI_REST_Y, hi_rest);
    show_number(HI_SCORE_Y, hi_score);
    draw_board();
    toggle_cursor(cursor_column, cursor_row);
}

// 1 when a move was made at the cursor.
static int16_t move_at_cursor()
{
    if (!is_group(cursor_column, cursor_row))
        return 0;
    make_move(cursor_column, cursor_row);
    draw_board();
    toggle_cursor(cursor_column, cursor_row);
    show_number(REST_Y, int16_t(BOARD_CELLS - removed_count));
    show_number(SCORE_Y, score);
    return 1;
}

// 0 to quit, 1 to start again, GAME_GOES_ON to go back to the board.
static int16_t esc_menu()
{
    show_message(MESSAGE_X, PROMPT_TOP_Y, TEXT_QUIT);
    show_message(MESSAGE_X, PROMPT_MIDDLE_Y, TEXT_RESTART);
    show_message(MESSAGE_X, PROMPT_BOTTOM_Y, TEXT_CARRY_ON);
    KeyCode key = fold_key(wait_key());
    if (key == KEY_Q)
        return 0;
    if (key == KEY_S)
        return 1;
    // Corners inclusive: this also clears the pixel column and row just past
    // the board's right and bottom edges.
    fill_rect(16, 16, 336, 208, 0);
    draw_board();
    toggle_cursor(cursor_column, cursor_row);
    return GAME_GOES_ON;
}

static void update_records()
{
    int16_t rest = int16_t(BOARD_CELLS - removed_count);
    if (score <= hi_score && rest >= hi_rest)
        return;
    if (score > hi_score) {
        hi_score = score;
        show_message(RECORD_MESSAGE_X, RECORD_MESSAGE_Y, TEXT_HI_SCORE);
    }
    if (rest < hi_rest)
        hi_rest = rest;
    write_score_file(score_file, hi_score, hi_rest);
}

static int16_t game_over()
{
    // The Score field keeps the score before the bonus; the records use it.
    if (removed_count == BOARD_CELLS) {
        score = int16_t(score + ALL_CLEAR_BONUS);
        show_message(MESSAGE_X, ALL_CLEAR_Y, TEXT_ALL_CLEAR);
    }
    update_records();
    show_message(MESSAGE_X, PROMPT_TOP_Y, TEXT_GAME_OVER);
    show_message(MESSAGE_X, PROMPT_MIDDLE_Y, TEXT_START_AGAIN);
    show_message(MESSAGE_X, PROMPT_BOTTOM_Y, TEXT_QUIT);
    return wait_quit_or_again();
}

int16_t play_game()
{
    start_game();
    for (;;) {
        KeyCode key = fold_key(wait_key());
        if (key == KEY_UP)
            move_cursor(0, -1);
        else if (key == KEY_LEFT)
            move_cursor(-1, 0);
        else if (key == KEY_RIGHT)
            move_cursor(1, 0);
        else if (key == KEY_DOWN)
            move_cursor(0, 1);
        else if (key == KEY_SPACE) {
            if (move_at_cursor() && !any_move_left())
                return game_over();
        } else if (key == KEY_ESC) {
            int16_t choice = esc_menu();
            if (choice != GAME_GOES_ON)
                return choice;
        }
    }
}
