// pokuro's command line: options, and the tile file's name.
#include "command_line.h"

#include <cstdio>
#include <cstring>

#include "keys.h"

const int16_t TILE_NAME_LENGTH = TILE_NAME_BYTES - 1;
// A name without a dot keeps at most this much, so that ".bf4" still fits.
const int16_t TILE_NAME_STEM = TILE_NAME_LENGTH - 4;
const char TILE_FILE_EXTENSION[] = ".bf4";
const char DEFAULT_TILE_FILE[] = "pokuro.bf4";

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

char tile_file_name[TILE_NAME_BYTES];
int16_t make_tiles_flag = 0;

void print_text(const char* text)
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

static bool is_option(const char* argument)
{
    return argument[0] == '/' || argument[0] == '-';
}

// A name without a dot of more than 8 characters is cut to 8 before ".bf4",
// as DOS itself cuts a name to 8 characters.
static void tile_file_name_of(const char* argument, char name[TILE_NAME_BYTES])
{
    std::memset(name, 0, TILE_NAME_BYTES);
    std::strncpy(name, argument, TILE_NAME_LENGTH);
    if (std::strchr(name, '.'))
        return;
    name[TILE_NAME_STEM] = '\0';
    std::strcat(name, TILE_FILE_EXTENSION);
}

void tile_file_named(int argc, char** argv, char name[TILE_NAME_BYTES])
{
    std::strcpy(name, DEFAULT_TILE_FILE);
    for (int i = 1; i < argc; ++i)
        if (!is_option(argv[i]))
            tile_file_name_of(argv[i], name);
}

void take_arguments(int argc, char** argv)
{
    tile_file_named(argc, argv, tile_file_name);
    for (int i = 1; i < argc; ++i)
        if (is_option(argv[i]))
            take_option(argv[i]);
}
