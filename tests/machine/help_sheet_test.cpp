// The help sheet is laid out from a game's face: its keys one or two a line,
// Esc with the menu's prompts under it, the game-over prompts, then the
// rules of its score, then the frontend's own lines; the prompts in the
// game's words without their inner padding.
#include "overlay.h"

#include <gtest/gtest.h>

static const char PADDED_QUIT[] = "\x82\x70:\x8F\x49    \x97\xB9";  // as a game pads it in its box
static const char QUIT[] = "\x82\x70:\x8F\x49\x97\xB9";
static const char AGAIN[] = "\x82\x72:\x8E\x6E\x82\xDF\x82\xA9\x82\xE7";
static const char* const FRONTEND_LINES[] = {"F1            this sheet", nullptr};
static const char* const RULES[] = {"n taken score n squared;", "a board cleared, 1000 more", nullptr};

static const FaceKey FEW_KEYS[] = {{"up down left right", "Arrows", "move"},
                                   {"space", "Space", "take"},
                                   {"esc", "Esc", "the menu, whose keys are:"},
                                   {nullptr, nullptr, nullptr}};
static const FaceKey MANY_KEYS[] = {
    {"left", "Left", "move left"}, {"right", "Right", "move right"},
    {"up", "Up", "turn"},          {"x", "X", "turn back"},
    {"down", "Down", "down"},      {"esc", "Esc", "the menu, whose keys are:"},
    {nullptr, nullptr, nullptr}};
static const FacePrompt MENU[] = {{PADDED_QUIT, "quit"}, {AGAIN, "start again"}, {nullptr, nullptr}};
static const FacePrompt GAME_OVER[] = {
    {AGAIN, "start again"}, {PADDED_QUIT, "quit"}, {"Cleared!", "all gone"}, {nullptr, nullptr}};

TEST(HelpSheet, FewKeysGoOneALineAndPromptsFollowEsc)
{
    const GameFace face = {"tiles", FEW_KEYS, nullptr, MENU, GAME_OVER, 2, RULES, nullptr, 0, nullptr};
    std::vector<std::string> expected = {
        "tiles: the keys                      (paused: any key goes back to the game)",
        "Arrows        move",
        "Space         take",
        "Esc           the menu, whose keys are:",
        std::string("                ") + QUIT + " quit   " + AGAIN + " start again",
        std::string("At game over    ") + AGAIN + " start again   " + QUIT + " quit",
        "                Cleared! all gone",
        "Scoring       n taken score n squared;",
        "              a board cleared, 1000 more",
        "",
        "F1            this sheet",
    };
    EXPECT_EQ(help_sheet_lines(face, FRONTEND_LINES), expected);
}

TEST(HelpSheet, ManyKeysGoTwoALine)
{
    static const FacePrompt NONE[] = {{nullptr, nullptr}};
    const GameFace face = {"blocks", MANY_KEYS, nullptr, NONE, NONE, 0, nullptr, nullptr, 0, nullptr};
    std::vector<std::string> expected = {
        "blocks: the keys                     (paused: any key goes back to the game)",
        "Left          move left             Right       move right",
        "Up            turn                  X           turn back",
        "Down          down",
        "Esc           the menu, whose keys are:",
        "",
        "F1            this sheet",
    };
    EXPECT_EQ(help_sheet_lines(face, FRONTEND_LINES), expected);
}

struct PadCase {
    const char* name;
    const FaceButton* pad;
    const char* line;  // the sheet's pad line
};

static const FaceButton TURNING_PAD[] = {
    {"up", "up"}, {"down", "down"}, {"left", "left"}, {"right", "right"}, {"a", "space"},
    {"b", "k"},   {"y", "x"},       {"start", "esc"}, {nullptr, nullptr},
};
static const FaceButton PLAIN_PAD[] = {
    {"up", "up"},   {"down", "down"}, {"left", "left"},   {"right", "right"},
    {"a", "space"}, {"start", "esc"}, {nullptr, nullptr},
};
static const FaceButton ODD_PAD[] = {{"up", "z"}, {"x", "/"}, {nullptr, nullptr}};

static const PadCase PAD_CASES[] = {
    {"turning", TURNING_PAD, "Game pad      d-pad: arrows  A: Space  B: K  Y: X  Start: Esc  Back: F1"},
    {"buttons that send nothing left out", PLAIN_PAD,
     "Game pad      d-pad: arrows  A: Space  Start: Esc  Back: F1"},
    {"a d-pad of other keys", ODD_PAD, "Game pad      d-pad up: Z  X: /  Back: F1"},
    {"no pad", nullptr, "Game pad      Back: F1"},
};

// The frontend's line of the pad is made from the face: each button that
// sends a key, and Back for the sheet.
TEST(HelpSheet, ThePadLineSaysWhatEachButtonOfTheFaceSends)
{
    static const char* const LINES_WITH_PAD[] = {"F1            this sheet", HELP_PAD_LINE, "", nullptr};
    static const FacePrompt NONE[] = {{nullptr, nullptr}};
    for (const PadCase& pad_case : PAD_CASES) {
        const GameFace face = {"game", FEW_KEYS, pad_case.pad, NONE, NONE,
                               0,      nullptr,  nullptr,      0,    nullptr};
        std::vector<std::string> lines = help_sheet_lines(face, LINES_WITH_PAD);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3], "F1            this sheet") << pad_case.name;
        EXPECT_EQ(lines[lines.size() - 2], pad_case.line) << pad_case.name;
        EXPECT_EQ(lines.back(), "") << pad_case.name;
    }
}
