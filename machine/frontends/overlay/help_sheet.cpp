// What the overlay says: the key sheet of the game, laid out from its face
// (its keys, and its prompts in its own Shift-JIS words with what they mean
// beside them), the paused line and passing notices.
#include "overlay.h"
#include "screen_layout.h"

#include <cstring>
#include <string>
#include <vector>

const int32_t SHEET_LEFT = 8;
const int32_t SHEET_TOP = 4;
const int32_t TEXT_INDENT = 8;
const size_t TITLE_WIDTH = 37;  // where the paused words start
const size_t KEY_WIDTH = 14;    // a key's name, then what it does
const size_t PAIR_WIDTH = 36;   // the first of two keys on a line
const size_t SECOND_KEY_WIDTH = 12;
const int32_t MOST_SINGLE_KEYS = 4;  // more keys than this go two a line
const char PROMPT_INDENT[] = "                ";
const char GAME_OVER_LEAD[] = "At game over    ";
const char HELP_PAD_LINE[] = "";
const char RULES_LEAD[] = "Scoring       ";
const char PAUSED_WORDS[] = "(paused: any key goes back to the game)";

static std::string padded(std::string text, size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

// The words as the sheet shows them: the game pads some inside to line
// them up in its box, which a sheet line does not need.
static std::string prompt_words(const char* words)
{
    std::string shown;
    for (const char* at = words; *at; ++at)
        if (*at != ' ')
            shown += *at;
    return shown;
}

// The prompts from first up to (not including) end, on one line.
static std::string prompt_line(const FacePrompt* prompts, int32_t first, int32_t end)
{
    std::string line;
    for (int32_t index = first; index < end; ++index) {
        if (index > first)
            line += "   ";
        line += prompt_words(prompts[index].words) + " " + prompts[index].meaning;
    }
    return line;
}

static int32_t count_prompts(const FacePrompt* prompts)
{
    int32_t count = 0;
    while (prompts[count].words)
        ++count;
    return count;
}

static std::string key_entry(const FaceKey& key, size_t width)
{
    return padded(key.shown, width) + key.meaning;
}

// The keys of play (all but Esc), one a line, or two a line when many.
static void add_play_keys(const GameFace& face, std::vector<std::string>& lines)
{
    std::vector<const FaceKey*> keys;
    for (const FaceKey* key = face.keys; key->name; ++key)
        if (std::strcmp(key->name, "esc") != 0)
            keys.push_back(key);
    bool pairs = static_cast<int32_t>(keys.size()) > MOST_SINGLE_KEYS;
    for (size_t index = 0; index < keys.size(); index += pairs ? 2 : 1) {
        std::string line = key_entry(*keys[index], KEY_WIDTH);
        if (pairs && index + 1 < keys.size())
            line = padded(line, PAIR_WIDTH) + key_entry(*keys[index + 1], SECOND_KEY_WIDTH);
        lines.push_back(line);
    }
}

static void add_menu(const GameFace& face, std::vector<std::string>& lines)
{
    for (const FaceKey* key = face.keys; key->name; ++key)
        if (std::strcmp(key->name, "esc") == 0)
            lines.push_back(key_entry(*key, KEY_WIDTH));
    int32_t menu = count_prompts(face.menu);
    if (menu)
        lines.push_back(PROMPT_INDENT + prompt_line(face.menu, 0, menu));
}

static void add_game_over(const GameFace& face, std::vector<std::string>& lines)
{
    int32_t total = count_prompts(face.game_over);
    if (face.game_over_prompts)
        lines.push_back(GAME_OVER_LEAD + prompt_line(face.game_over, 0, face.game_over_prompts));
    for (int32_t index = face.game_over_prompts; index < total; ++index)
        lines.push_back(PROMPT_INDENT + prompt_line(face.game_over, index, index + 1));
}

// A key-script name as the sheet shows it: "space" as "Space", "k" as "K".
static std::string shown_name(const char* name)
{
    std::string shown = name;
    if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z')
        shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
    return shown;
}

static const char* pad_sends(const GameFace& face, const char* button)
{
    for (const FaceButton* entry = face.pad; entry && entry->button; ++entry)
        if (std::strcmp(entry->button, button) == 0)
            return entry->key;
    return nullptr;
}

// What the pad's buttons send, from the face: the buttons that send nothing
// are left out, and Back, which shows this sheet in every frontend, ends it.
static std::string pad_line(const GameFace& face)
{
    static const char* const DPAD[] = {"up", "down", "left", "right"};
    static const char* const BUTTONS[] = {"a", "b", "x", "y", "start"};
    bool arrows = true;
    for (const char* button : DPAD) {
        const char* key = pad_sends(face, button);
        arrows = arrows && key && std::strcmp(key, button) == 0;
    }
    std::string line = padded("Game pad", KEY_WIDTH) + (arrows ? "d-pad: arrows  " : "");
    for (const char* button : DPAD)
        if (!arrows && pad_sends(face, button))
            line += std::string("d-pad ") + button + ": " + shown_name(pad_sends(face, button)) + "  ";
    for (const char* button : BUTTONS)
        if (pad_sends(face, button))
            line += shown_name(button) + ": " + shown_name(pad_sends(face, button)) + "  ";
    return line + "Back: F1";
}

// How the game scores, in the face's words, under a lead of their own.
static void add_rules(const GameFace& face, std::vector<std::string>& lines)
{
    for (const char* const* rule = face.rules; rule && *rule; ++rule)
        lines.push_back(padded(rule == face.rules ? RULES_LEAD : "", KEY_WIDTH) + *rule);
}

std::vector<std::string> help_sheet_lines(const GameFace& face, const char* const* frontend_lines)
{
    std::vector<std::string> lines;
    lines.push_back(padded(std::string(face.name) + ": the keys", TITLE_WIDTH) + PAUSED_WORDS);
    add_play_keys(face, lines);
    add_menu(face, lines);
    add_game_over(face, lines);
    add_rules(face, lines);
    lines.push_back("");
    for (const char* const* line = frontend_lines; *line; ++line)
        lines.push_back(*line == HELP_PAD_LINE ? pad_line(face) : std::string(*line));
    return lines;
}

void overlay_help_sheet(const GameFace& face, const char* const* frontend_lines)
{
    overlay_sheet(help_sheet_lines(face, frontend_lines));
}

void overlay_sheet(const std::vector<std::string>& lines)
{
    int32_t height = static_cast<int32_t>(lines.size()) * OVERLAY_LINE_HEIGHT + 8;
    overlay_box(SHEET_LEFT, SHEET_TOP, SCREEN_WIDTH - 2 * SHEET_LEFT, height);
    int32_t y = SHEET_TOP + 4;
    for (const std::string& line : lines) {
        overlay_text(SHEET_LEFT + TEXT_INDENT, y, line.c_str());
        y += OVERLAY_LINE_HEIGHT;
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

void overlay_paused_line(const char* text)
{
    overlay_line(text, (SCREEN_HEIGHT - OVERLAY_LINE_HEIGHT - 8) / 2);
}

void overlay_notice(const char* text)
{
    overlay_line(text, SCREEN_HEIGHT - OVERLAY_LINE_HEIGHT - 8 - 4);
}
