// The sheet of the player's own keys, opened from the help sheet with F2:
// a line for each key of the game with the player's key and pad button for
// it. A key of the game (or one of the player's) chooses the line; the next
// key, or a pad button, is the player's for it; Backspace takes them away.
#include "window.h"

#include "pc_keys.h"

const size_t NAME_WIDTH = 14;
const size_t YOURS_WIDTH = 22;
const size_t TITLE_WIDTH = 37;
const size_t LINE_MOST = 76;  // characters a line of a sheet holds
const size_t NONE_CHOSEN = static_cast<size_t>(-1);

static bool shown = false;
static size_t chosen = NONE_CHOSEN;
static bool save_failed = false;

static std::string padded(std::string text, size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

void keys_sheet_open()
{
    shown = true;
    chosen = NONE_CHOSEN;
    save_failed = false;
}

void keys_sheet_close()
{
    shown = false;
}

bool keys_sheet_shown()
{
    return shown;
}

static void give(uint16_t own, int16_t pad)
{
    save_failed = !player_key_give(chosen, own, pad);
    chosen = NONE_CHOSEN;
}

void keys_sheet_key(uint16_t key)
{
    const std::vector<PlayerKey>& keys = player_keys_list();
    if (chosen != NONE_CHOSEN) {
        give(key == PC_KEY_BACKSPACE ? 0 : key, -1);
        return;
    }
    uint16_t game = player_key_map(key);
    for (size_t index = 0; index < keys.size(); ++index)
        if (keys[index].game == game)
            chosen = index;
}

void keys_sheet_pad(uint8_t button)
{
    if (chosen != NONE_CHOSEN)
        give(0, button);
}

static std::string key_line(const PlayerKey& entry, bool is_chosen)
{
    std::string yours = "yours: " + (entry.own ? pc_key_item(entry.own) : std::string("-"));
    std::string pad = "pad: " + (entry.pad >= 0 ? pad_button_name(entry.pad) : std::string("-"));
    return padded((is_chosen ? "> " : "  ") + pc_key_item(entry.game), NAME_WIDTH) +
           padded(yours, YOURS_WIDTH) + pad;
}

void overlay_keys_sheet()
{
    const std::vector<PlayerKey>& keys = player_keys_list();
    std::vector<std::string> lines = {
        padded(std::string(program_invocation_short_name) + ": your own keys", TITLE_WIDTH) +
        "(paused: Esc goes back to the game)"};
    for (size_t index = 0; index < keys.size(); ++index)
        lines.push_back(key_line(keys[index], index == chosen));
    if (save_failed)
        lines.push_back("Your keys could not be saved in the game's folder.");
    else if (chosen == NONE_CHOSEN)
        lines.push_back("Press a key of the game (or yours for it) to give it one of your own.");
    else
        lines.push_back("Now your key for " + pc_key_item(keys[chosen].game) +
                        ", or a pad button; Backspace: none.");
    overlay_sheet(lines);
}

// "Your keys" on the help sheet, as much as a line holds.
std::string player_keys_line()
{
    std::string line;
    for (const PlayerKey& entry : player_keys_list()) {
        if (entry.own)
            line += pc_key_item(entry.own) + ": " + pc_key_item(entry.game) + "   ";
        if (entry.pad >= 0)
            line += "pad " + pad_button_name(entry.pad) + ": " + pc_key_item(entry.game) + "   ";
    }
    if (line.empty())
        return line;
    line = padded("Your keys", NAME_WIDTH) + line;
    return line.size() > LINE_MOST ? line.substr(0, LINE_MOST - 3) + "..." : line;
}
