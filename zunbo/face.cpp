// What zunbo shows of itself outside its screen: its keys and pad, its prompts in
// its own words, and its icon (drawn at build time from icon.txt).
#include "game_face.h"

#include "game.h"
#include "game_icon.h"
#include "score_file.h"

#include <string>

static const FaceKey KEYS[] = {
    {"left j", "Left, J", "move left"},          {"right l", "Right, L", "move right"},
    {"up k z", "Up, K, Z", "turn left"},         {"x", "X", "turn right"},
    {"down m", "Down, M", "down one row"},       {"space", "Space", "drop"},
    {"esc", "Esc", "the menu, whose keys are:"}, {nullptr, nullptr, nullptr},
};

// B and Y turn the piece as K and X do.
static const FaceButton PAD[] = {
    {"up", "up"}, {"down", "down"}, {"left", "left"}, {"right", "right"}, {"a", "space"},
    {"b", "k"},   {"y", "x"},       {"start", "esc"}, {nullptr, nullptr},
};

static const FacePrompt MENU[] = {
    {TEXT_QUIT, "quit"},
    {TEXT_RESTART, "start again"},
    {TEXT_CONTINUE, "carry on"},
    {nullptr, nullptr},
};

static const FacePrompt GAME_OVER[] = {
    {TEXT_NEW_GAME, "start again"},
    {TEXT_QUIT, "quit"},
    {nullptr, nullptr},
};

// The row scores as the game has them.
static std::string rows_rule()
{
    std::string rule = "rows at once score";
    for (int16_t rows = 0; rows < LINE_SCORE_COUNT; ++rows)
        rule += std::string(rows == 0                      ? " "
                            : rows + 1 == LINE_SCORE_COUNT ? " or "
                                                           : ", ") +
                std::to_string(line_scores[rows]);
    return rule + "; Down, Space: 1 a row";
}

// The fall speeds up each time the rows cleared reach a step of the game's.
static std::string speed_rule()
{
    int16_t step = 1;
    while (fall_threshold(step) == fall_threshold(0))
        ++step;
    return "every " + std::to_string(step) + " rows cleared, the pieces fall faster";
}

static const std::string ROWS_RULE = rows_rule();
static const std::string SPEED_RULE = speed_rule();
static const char* const RULES[] = {ROWS_RULE.c_str(), SPEED_RULE.c_str(), nullptr};

// The record is the one file zunbo keeps, whatever its arguments.
static const char* const* files(int, char**)
{
    static const char* const names[] = {SCORE_FILE_NAME, nullptr};
    return names;
}

const GameFace GAME_FACE = {"zunbo",          KEYS,           PAD,  MENU, GAME_OVER, 2, RULES,
                            GAME_ICON_PIXELS, GAME_ICON_SIZE, files};
