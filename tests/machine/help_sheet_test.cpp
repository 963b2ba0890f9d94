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
static const FaceKey MANY_KEYS[] = {{"left", "Left", "move left"}, {"right", "Right", "move right"},
                                    {"up", "Up", "turn"},          {"x", "X", "turn back"},
                                    {"down", "Down", "down"},      {"esc", "Esc", "the menu, whose keys are:"},
                                    {nullptr, nullptr, nullptr}};
static const FacePrompt MENU[] = {{PADDED_QUIT, "quit"}, {AGAIN, "start again"}, {nullptr, nullptr}};
static const FacePrompt GAME_OVER[] = {{AGAIN, "start again"}, {PADDED_QUIT, "quit"},
                                       {"Cleared!", "all gone"}, {nullptr, nullptr}};

TEST(HelpSheet, FewKeysGoOneALineAndPromptsFollowEsc)
{
    const GameFace face = {"tiles", FEW_KEYS, MENU, GAME_OVER, 2, RULES, nullptr, 0, nullptr};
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
    const GameFace face = {"blocks", MANY_KEYS, NONE, NONE, 0, nullptr, nullptr, 0, nullptr};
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
