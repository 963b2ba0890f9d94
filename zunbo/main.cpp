// zunbo: the falling-block game. Title screen, then games until the player quits.
#include <cstdlib>

#include "game.h"
#include "keys.h"
#include "machine.h"
#include "score_file.h"
#include "screen.h"
#include "text.h"
#include "version.h"

static const char TEXT_TITLE[] = "Brikkle for Mobile Gear";
static const char TEXT_LINE[] = "  "
                                "\x82\x6b"
                                "ine:";  //   Ｌine:
static const char TEXT_SCORE[] = " "
                                 "\x82\x72"
                                 "core:";  //  Ｓcore:
static const char TEXT_HI_SCORE[] = "HiScore:";
static const char TEXT_NEXT[] = "\x82\x6d"
                                "ext";  // Ｎext

static void draw_title_screen()
{
    clear_screen(1);
    draw_text(320, 48, TEXT_TITLE, 3, SHADE_NONE);
    draw_text(320, 64, NOTICE_TEXT, 3, SHADE_NONE);
    draw_text(320, 128, TEXT_LINE, 3, SHADE_NONE);
    draw_text(320, 144, TEXT_SCORE, 3, SHADE_NONE);
    draw_text(320, 160, TEXT_HI_SCORE, 3, SHADE_NONE);
    draw_text(174, 20, TEXT_NEXT, 3, SHADE_NONE);
}

int main(int argc, char** /*argv*/)
{
    // Any argument at all: the console gives E0h keys as one byte.
    pair_mode = argc > 1 ? 0 : 1;
    font_init(8, 16);
    std::srand(machine_clock_seconds());
    hi_score = read_score_file(SCORE_FILE_NAME);
    draw_title_screen();
    while (play_game())
        ;
    clear_screen(0);
    return 0;
}
