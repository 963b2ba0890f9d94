// Start-up of pokuro: the command line (command_line.cpp), make-tiles mode,
// the tile and score files, the title screen, and games until the player quits.
#include <cstdio>
#include <cstdlib>

#include "command_line.h"
#include "game.h"
#include "keys.h"
#include "machine.h"
#include "score_file.h"
#include "screen.h"
#include "text.h"
#include "tile_file.h"
#include "tileset.h"
#include "version.h"

const int16_t TITLE_X = 352;
const int16_t TITLE_SHADE = 3;

const char WRITE_ERROR[] = "BF4 File: Write error!!\n";
const char READ_ERROR[] = "BF4 File: Read error!!\n";

const char TEXT_TITLE[] = "Clumpa for Mobile Gear";
// The literal is split because a hex escape takes every hex digit after it: joined up, the e of
// "est:" would be read as part of \x71.
const char TEXT_REST_LABEL[] = "  \x82\x71"
                               "est:";  //   Ｒest:
// Split for the same reason: the c of "core:" is a hex digit too.
const char TEXT_SCORE_LABEL[] = " \x82\x72"
                                "core:";  //  Ｓcore:
const char TEXT_HI_REST_LABEL[] = " HiRest:";
const char TEXT_HI_SCORE_LABEL[] = "HiScore:";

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
    pair_mode = 1;
    std::srand(machine_clock_seconds() & 0xFFFF);
    take_arguments(argc, argv);

    // This mode has to run before clear_screen, since make_tiles captures its pictures from what
    // stands on the screen at this moment.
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
    // The result is not checked: without a readable file both records keep the values they had,
    // and a file of 2 or 3 bytes sets hi_score alone.
    read_score_file(score_file, hi_score, hi_rest);
    font_init(8, 16);
    clear_screen(1);
    draw_title();
    // All the work is in the condition; each 1 from play_game starts another game under the same
    // title and tiles.
    while (play_game() == 1) {
    }
    tileset_free(game_tiles);
    clear_screen(0);
    return 0;
}
