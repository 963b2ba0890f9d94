// The player's own keys: each key of the game's face (Esc apart) may be given
// a key and a pad button of the player's, kept in the game's folder as
// NAME.keymap, one line a key ("left key a", "left pad x"). The window maps
// them before the machine, so everything behind it (key scripts,
// recordings, replays) sees the game's own keys.
#include "window.h"

#include "file_read.h"
#include "file_save.h"
#include "game_face.h"
#include "pc_keys.h"
#include "say.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

const size_t KEYMAP_MOST = 65536;  // far above any keymap

static std::vector<PlayerKey> player_keys;

static std::string keymap_name()
{
    return std::string(program_invocation_short_name) + ".keymap";
}

// The game's keys from its face, each of the names of an entry.
static void list_game_keys()
{
    player_keys.clear();
    for (const FaceKey* entry = GAME_FACE.keys; entry->name; ++entry) {
        std::istringstream names(entry->name);
        std::string name;
        uint16_t key = 0;
        while (names >> name)
            if (name != "esc" && pc_key_of_item(name, key))
                player_keys.push_back({key, 0, -1});
    }
}

static PlayerKey* game_key(uint16_t key)
{
    for (PlayerKey& entry : player_keys)
        if (entry.game == key)
            return &entry;
    return nullptr;
}

// One line of the keymap; false when it is none.
static bool take_line(const std::string& line)
{
    std::istringstream words(line);
    std::string game, kind, own;
    uint16_t key = 0, mine = 0;
    if (!(words >> game >> kind >> own) || !pc_key_of_item(game, key) || !game_key(key))
        return false;
    PlayerKey& entry = *game_key(key);
    if (kind == "key" && pc_key_of_item(own, mine)) {
        entry.own = mine;
        return true;
    }
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(own.c_str());
    if (kind != "pad" || button == SDL_CONTROLLER_BUTTON_INVALID)
        return false;
    entry.pad = static_cast<int16_t>(button);
    return true;
}

void player_keys_load()
{
    list_game_keys();
    std::vector<uint8_t> bytes;
    std::string why;
    std::string name = keymap_name();
    if (!read_whole_file(name.c_str(), KEYMAP_MOST, bytes, why)) {
        if (errno != ENOENT)
            say_line((name + ": " + why + "; the game's own keys only").c_str());
        return;
    }
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    std::string line;
    for (int32_t number = 1; std::getline(text, line); ++number)
        if (!line.empty() && line[0] != '#' && !take_line(line))
            say_line((name + ":" + std::to_string(number) +
                      ": not a key of the game and one of yours; passed over")
                         .c_str());
}

const std::vector<PlayerKey>& player_keys_list()
{
    return player_keys;
}

std::string pad_button_name(int16_t button)
{
    const char* name =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name ? name : "?";
}

// Saved whole, so a crash leaves the old keymap or the new.
static bool save_player_keys()
{
    std::string text =
        "# " + std::string(program_invocation_short_name) +
        ": your own keys, a line each: the game's key, then key and yours, or pad and a button\n";
    for (const PlayerKey& entry : player_keys) {
        if (entry.own)
            text += pc_key_item(entry.game) + " key " + pc_key_item(entry.own) + "\n";
        if (entry.pad >= 0)
            text += pc_key_item(entry.game) + " pad " + pad_button_name(entry.pad) + "\n";
    }
    const FilePiece piece = {text.data(), text.size()};
    return save_file_whole(keymap_name().c_str(), &piece, 1);
}

bool player_key_give(size_t index, uint16_t own, int16_t pad)
{
    PlayerKey& entry = player_keys[index];
    if (own) {
        for (PlayerKey& other : player_keys)  // a key of the player's gives one key of the game
            if (other.own == own)
                other.own = 0;
        entry.own = own;
    } else if (pad >= 0) {
        for (PlayerKey& other : player_keys)
            if (other.pad == pad)
                other.pad = -1;
        entry.pad = pad;
    } else {
        entry.own = 0;
        entry.pad = -1;
    }
    return save_player_keys();
}

uint16_t player_key_map(uint16_t key)
{
    for (const PlayerKey& entry : player_keys)
        if (key && entry.own == key)
            return entry.game;
    return key;
}

uint16_t player_pad_map(uint8_t button)
{
    for (const PlayerKey& entry : player_keys)
        if (entry.pad == button)
            return entry.game;
    return window_key_of_pad_button(GAME_FACE, button);
}
