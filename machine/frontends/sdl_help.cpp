// What the overlay says: the key sheet of each game (F1), the paused line
// and passing notices. The games' prompts are shown in their own Shift-JIS
// words with what they mean beside them.
#include "sdl.h"

#include <cerrno>
#include <cstring>

// The games' prompt words, as the games draw them.
#define QUIT_WORDS "\x82\x70:\x8F\x49\x97\xB9"                           // Q:quit
#define AGAIN_WORDS "\x82\x72:\x8D\xC5\x8F\x89\x82\xA9\x82\xE7"          // S:from the start
#define ON_WORDS "\x91\xBC:\x91\xB1\x8D\x73"                             // other:carry on
#define NEW_GAME_WORDS "\x82\x72:\x8E\x6E\x82\xDF\x82\xA9\x82\xE7"      // S:begin again
#define CLEARED_WORDS "\x91\x53\x8F\xC1\x82\xB5\x82\xBE\x81\x60!"        // all cleared!

static const char* const POKURO_SHEET[] = {
    "pokuro: the keys                                      (the game is paused)",
    "Arrows        move the cursor",
    "Space         take away the group under the cursor (two or more alike)",
    "Esc           the menu, whose keys are:",
    "                " QUIT_WORDS " quit   " AGAIN_WORDS " start again   " ON_WORDS " carry on",
    "At game over    " NEW_GAME_WORDS " start again   " QUIT_WORDS " quit",
    "                " CLEARED_WORDS " the board is clear: 1000 more",
    "",
    nullptr,
};

static const char* const ZUNBO_SHEET[] = {
    "zunbo: the keys                                       (the game is paused)",
    "Left, J       move left             Right, L    move right",
    "Up, K, Z      turn left             X           turn right",
    "Down, M       down one row          Space       drop",
    "Esc           the menu, whose keys are:",
    "                " QUIT_WORDS " quit   " AGAIN_WORDS " start again   " ON_WORDS " carry on",
    "At game over    " NEW_GAME_WORDS " start again   " QUIT_WORDS " quit",
    "",
    nullptr,
};

static const char* const OTHER_SHEET[] = {
    "The keys of the window                                (the program is paused)",
    "",
    nullptr,
};

// The window's own keys, the same for every program.
static const char* const WINDOW_LINES[] = {
    "F1            this sheet            F11, Alt+Enter   full screen or not",
    "F12           a screenshot (PNG, in the game's folder)",
    "Game pad      d-pad: arrows  A: Space  B: K  Y: X  Start: Esc  Back: F1",
    "Clicking outside the window pauses; clicking on it goes on.",
    "",
    "                       Any key goes back to the game.",
    nullptr,
};

const int32_t SHEET_LEFT = 8;
const int32_t SHEET_TOP = 4;
const int32_t TEXT_INDENT = 8;

struct Sheet {
    const char* program;
    const char* const* lines;
};

static const Sheet SHEETS[] = {{"pokuro", POKURO_SHEET}, {"zunbo", ZUNBO_SHEET}};

static const char* const* sheet_of_program()
{
    for (const Sheet& sheet : SHEETS)
        if (std::strcmp(sheet.program, program_invocation_short_name) == 0)
            return sheet.lines;
    return OTHER_SHEET;
}

static int32_t line_count(const char* const* lines)
{
    int32_t count = 0;
    while (lines[count])
        ++count;
    return count;
}

void overlay_help_sheet()
{
    const char* const* lines = sheet_of_program();
    int32_t game_lines = line_count(lines);
    int32_t total = game_lines + line_count(WINDOW_LINES);
    int32_t height = total * OVERLAY_LINE_HEIGHT + 8;
    overlay_box(SHEET_LEFT, SHEET_TOP, SCREEN_WIDTH - 2 * SHEET_LEFT, height);
    int32_t y = SHEET_TOP + 4;
    for (int32_t index = 0; index < total; ++index, y += OVERLAY_LINE_HEIGHT) {
        const char* line = index < game_lines ? lines[index] : WINDOW_LINES[index - game_lines];
        overlay_text(SHEET_LEFT + TEXT_INDENT, y, line);
    }
}

// One line in a box of its own, across the middle or at the foot.
static void overlay_line(const char* text, int32_t y)
{
    int32_t width = static_cast<int32_t>(std::strlen(text)) * OVERLAY_CHAR_WIDTH + 2 * TEXT_INDENT;
    int32_t x = (SCREEN_WIDTH - width) / 2;
    overlay_box(x, y, width, OVERLAY_LINE_HEIGHT + 8);
    overlay_text(x + TEXT_INDENT, y + 4, text);
}

void overlay_paused_line()
{
    overlay_line("Paused: click the window to go on",
                 (SCREEN_HEIGHT - OVERLAY_LINE_HEIGHT - 8) / 2);
}

void overlay_notice(const char* text)
{
    overlay_line(text, SCREEN_HEIGHT - OVERLAY_LINE_HEIGHT - 8 - 4);
}
