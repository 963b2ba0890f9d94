#include "game.h"

#include <cstdlib>

#include "score_file.h"
#include "screen.h"
#include "text.h"
#include "well.h"

int16_t next_piece = -1;
int16_t hi_score = 0;
const int16_t line_scores[LINE_SCORE_COUNT] = {50, 100, 300, 1200};

const int16_t SCORE_MAX = 32767;
const int16_t SPAWN_X = 3;
const int16_t SPAWN_Y = 0;
const int32_t FIRST_THRESHOLD = 6000;  // passes per row before ten rows are gone
const int32_t THRESHOLD_STEP = 600;    // fewer passes per row for every ten rows

const KeyCode KEY_J = 0x004A;
const KeyCode KEY_K = 0x004B;
const KeyCode KEY_L = 0x004C;
const KeyCode KEY_M = 0x004D;
const KeyCode KEY_X = 0x0058;
const KeyCode KEY_Z = 0x005A;

const char TEXT_QUIT[] = "\x82\x70"
                         ":"
                         "\x8f\x49"
                         "    "
                         "\x97\xb9";  // Ｑ:終    了
const char TEXT_RESTART[] = "\x82\x72"
                            ":"
                            "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7";  // Ｓ:最初から
const char TEXT_CONTINUE[] = "\x91\xbc"
                             ":"
                             "\x91\xb1"
                             "    "
                             "\x8d\x73";  // 他:続    行
static const char TEXT_GAME_OVER[] = "\x82\x66"
                                     "ame "
                                     "\x82\x6e"
                                     "ver";  // Ｇame Ｏver
const char TEXT_NEW_GAME[] = "\x82\x72"
                             ":"
                             "\x8e\x6e\x82\xdf\x82\xa9\x82\xe7";  // Ｓ:始めから
static const char TEXT_HI_SCORE[] = "HiScore!";

// Scores stop at the top of their 16 bits instead of turning negative.
static int16_t add_capped(int16_t total, int32_t points)
{
    int32_t sum = total + points;
    return static_cast<int16_t>(sum > SCORE_MAX ? SCORE_MAX : sum);
}

// A draw of 0 to 32767, as the generator gives on the handheld, taken modulo 7.
static int16_t random_kind()
{
    return static_cast<int16_t>(std::rand() % 32768 % PIECE_KINDS);
}

static int16_t kind_shade(int16_t kind)
{
    return kind % 3 + 1;
}

static void draw_counter(int16_t x, int16_t y, int16_t value)
{
    draw_number(x, y, 5, static_cast<uint32_t>(static_cast<int32_t>(value)));
}

static void draw_preview(int16_t kind)
{
    fill_rect(174, 36, 234, 86, 0);
    for (const PieceCell& cell : piece_shapes[kind]) {
        int16_t x = 184 + 10 * cell.dx;
        int16_t y = 46 + 10 * cell.dy;
        fill_rect(x, y, x + 8, y + 8, 3);
        fill_rect(x + 1, y + 1, x + 7, y + 7, kind_shade(kind));
    }
}

int16_t spawn_piece()
{
    if (next_piece == -1)
        next_piece = random_kind();
    int16_t kind = next_piece;
    next_piece = random_kind();
    draw_preview(next_piece);
    for (int16_t i = 0; i < PIECE_CELLS; ++i)
        piece.cells[i] = piece_shapes[kind][i];
    piece.shade = kind_shade(kind);
    piece.x = SPAWN_X;
    piece.y = SPAWN_Y;
    return place_piece(SPAWN_X, SPAWN_Y, 1, 0);
}

static void clear_well_area()
{
    fill_rect(64, 20, 164, 220, 0);
}

void start_game(Game& game)
{
    game.lines = 0;
    game.score = 0;
    game.passes = 0;
    game.landed = 1;
    for (int8_t& cell : well.cells)
        cell = 0;
    clear_well_area();
}

int16_t landing_step(Game& game)
{
    game.landed = 0;
    int16_t rows = clear_rows();
    game.lines = add_capped(game.lines, rows);
    if (rows > 0)
        game.score = add_capped(game.score, line_scores[rows - 1]);
    draw_counter(384, 128, game.lines);
    draw_counter(384, 144, game.score);
    draw_counter(384, 160, hi_score);
    return spawn_piece();
}

static void draw_message(const char* first, const char* second, const char* third)
{
    draw_text(MESSAGE_X, MESSAGE_Y, first, 3, 0);
    draw_text(MESSAGE_X, MESSAGE_Y + MESSAGE_LINE, second, 3, 0);
    draw_text(MESSAGE_X, MESSAGE_Y + 2 * MESSAGE_LINE, third, 3, 0);
}

static int16_t esc_menu()
{
    draw_message(TEXT_QUIT, TEXT_RESTART, TEXT_CONTINUE);
    KeyCode key = fold_key(wait_key());
    if (key == KEY_Q)
        return 0;
    if (key == KEY_S)
        return 1;
    clear_well_area();
    draw_well();
    return GAME_GOES_ON;
}

static void soft_drop(Game& game)
{
    if (!shift_piece(0, 1))
        game.landed = 1;
    game.score = add_capped(game.score, 1);
}

static void hard_drop(Game& game)
{
    while (shift_piece(0, 1))
        game.score = add_capped(game.score, 1);
    game.landed = 1;
}

int16_t key_step(Game& game, KeyCode key)
{
    switch (fold_key(key)) {
    case KEY_J:
    case KEY_LEFT:
        shift_piece(-1, 0);
        break;
    case KEY_L:
    case KEY_RIGHT:
        shift_piece(1, 0);
        break;
    case KEY_K:
    case KEY_Z:
    case KEY_UP:
        rotate_piece(1);
        break;
    case KEY_X:
        rotate_piece(2);
        break;
    case KEY_M:
    case KEY_DOWN:
        soft_drop(game);
        break;
    case KEY_SPACE:
        hard_drop(game);
        break;
    case KEY_ESC:
        return esc_menu();
    default:
        break;
    }
    return GAME_GOES_ON;
}

int32_t fall_threshold(int16_t lines)
{
    int32_t threshold = FIRST_THRESHOLD - THRESHOLD_STEP * (lines / 10);
    return threshold < 0 ? 0 : threshold;
}

void fall_step(Game& game)
{
    int32_t threshold = fall_threshold(game.lines);
    ++game.passes;
    if (game.passes < static_cast<uint32_t>(threshold))
        return;
    game.passes = 0;
    if (!shift_piece(0, 1))
        game.landed = 1;
}

int16_t end_game(int16_t score)
{
    if (hi_score < score) {
        hi_score = score;
        // A file that cannot be written leaves the old one; the record still shows.
        write_score_file(SCORE_FILE_NAME, hi_score);
        draw_text(82, 88, TEXT_HI_SCORE, 3, 0);
    }
    draw_message(TEXT_GAME_OVER, TEXT_NEW_GAME, TEXT_QUIT);
    return wait_quit_or_again();
}

int16_t play_game()
{
    Game game;
    start_game(game);
    for (;;) {
        if (game.landed && !landing_step(game))
            return end_game(game.score);
        int16_t outcome = key_step(game, poll_key());
        if (outcome != GAME_GOES_ON)
            return outcome;
        fall_step(game);
    }
}
