// Start-up of pokuro: the command line, make-tiles mode, the tile and score
// files, the title screen, and games until the player quits.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game.h"
#include "keys.h"
#include "machine.h"
#include "score_file.h"
#include "screen.h"
#include "text.h"
#include "tile_file.h"
#include "tileset.h"
#include "version.h"

const int16_t TILE_NAME_BYTES = 13;
const int16_t TILE_NAME_LENGTH = TILE_NAME_BYTES - 1;
// A name without a dot keeps at most this much, so that ".bf4" still fits.
const int16_t TILE_NAME_STEM = TILE_NAME_LENGTH - 4;
const char DEFAULT_TILE_FILE[] = "pokuro.bf4";
const char TILE_FILE_EXTENSION[] = ".bf4";

const int16_t TITLE_X = 352;
const int16_t TITLE_SHADE = 3;

// Shift-JIS, the Japanese of each line in the comment above it.
const char USAGE_TEXT[] =
    " usage: pokuro [/s] [/m] [filename[.bf4]] [/?]\n"
    // /s  (0,0)-(80,16)を駒データとしてセーブする.
    "         /s  (0,0)-(80,16)\x82\xF0\x8B\xEE\x83\x66\x81\x5B\x83\x5E\x82\xC6\x82\xB5"
    "\x82\xC4\x83\x5A\x81\x5B\x83\x75\x82\xB7\x82\xE9.\n"
    // /m  vormaを常駐させていない場合に必要.
    "         /m  vorma\x82\xF0\x8F\xED\x92\x93\x82\xB3\x82\xB9\x82\xC4\x82\xA2\x82\xC8"
    "\x82\xA2\x8F\xEA\x8D\x87\x82\xC9\x95\x4B\x97\x76.\n"
    // filename  駒データファイル.
    "   filename  \x8B\xEE\x83\x66\x81\x5B\x83\x5E\x83\x74\x83\x40\x83\x43\x83\x8B.\n";
const char WRITE_ERROR[] = "BF4 File: Write error!!\n";
const char READ_ERROR[] = "BF4 File: Read error!!\n";

const char TEXT_TITLE[] = "Clumpa for Mobile Gear";
const char TEXT_REST_LABEL[] = "  \x82\x71" "est:";   //   Ｒest:
const char TEXT_SCORE_LABEL[] = " \x82\x72" "core:";  //  Ｓcore:
const char TEXT_HI_REST_LABEL[] = " HiRest:";
const char TEXT_HI_SCORE_LABEL[] = "HiScore:";

static char tile_file_name[TILE_NAME_BYTES];
static int16_t make_tiles_flag = 0;

static void print_text(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

static char fold_letter(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 0x20) : c;
}

static void take_option(const char* argument)
{
    char letter = fold_letter(argument[1]);
    if (letter == 'M')
        pair_mode = 0;
    else if (letter == 'S')
        make_tiles_flag = 1;
    else
        print_text(USAGE_TEXT);
}

// A name without a dot of more than 8 characters is cut to 8 before ".bf4",
// as DOS itself cuts a name to 8 characters.
static void take_name(const char* argument)
{
    std::memset(tile_file_name, 0, sizeof tile_file_name);
    std::strncpy(tile_file_name, argument, TILE_NAME_LENGTH);
    if (std::strchr(tile_file_name, '.'))
        return;
    tile_file_name[TILE_NAME_STEM] = '\0';
    std::strcat(tile_file_name, TILE_FILE_EXTENSION);
}

static void take_arguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '/' || argv[i][0] == '-')
            take_option(argv[i]);
        else
            take_name(argv[i]);
    }
}

static void draw_title()
{
    draw_text(TITLE_X, 48, TEXT_TITLE, TITLE_SHADE, SHADE_NONE);
    draw_text(TITLE_X, 64, NOTICE_TEXT, TITLE_SHADE, SHADE_NONE);
    draw_text(TITLE_X, 128, TEXT_REST_LABEL, TITLE_SHADE, SHADE_NONE);
    draw_text(TITLE_X, 144, TEXT_SCORE_LABEL, TITLE_SHADE, SHADE_NONE);
    draw_text(TITLE_X, 160, TEXT_HI_REST_LABEL, TITLE_SHADE, SHADE_NONE);
    draw_text(TITLE_X, 176, TEXT_HI_SCORE_LABEL, TITLE_SHADE, SHADE_NONE);
}

int main(int argc, char** argv)
{
    std::strcpy(tile_file_name, DEFAULT_TILE_FILE);
    pair_mode = 1;
    std::srand(machine_clock_seconds() & 0xFFFF);
    take_arguments(argc, argv);

    if (make_tiles_flag) {
        if (make_tiles(tile_file_name))
            return 0;
        print_text(WRITE_ERROR);
        return 1;
    }
    if (!load_tiles(tile_file_name)) {
        print_text(READ_ERROR);
        return 1;
    }
    read_score_file(score_file, hi_score, hi_rest);
    font_init(8, 16);
    clear_screen(1);
    draw_title();
    while (play_game() == 1) {
    }
    tileset_free(game_tiles);
    clear_screen(0);
    return 0;
}
