// The machine's settings: every MG_ variable, read and checked once at start
// into one record, from which the start, the data folder and each frontend
// take what they need. A bad one stops the program there.
#pragma once
#include "window_settings.h"

#include <cstdint>
#include <string>

struct MachineSettings {
    const char* display;          // MG_DISPLAY, or null: the frontend by name
    std::string keys;             // MG_KEYS, or empty: the key script
    std::string screen_dump;      // MG_SCREEN_DUMP, or empty: where the screen goes at the end
    std::string power_on_screen;  // MG_SCREEN, or empty: what the screen shows at start
    std::string record;           // MG_RECORD, or empty: where the keys played are recorded
    bool clock_fixed;             // MG_TIME given
    uint32_t fixed_clock;         // MG_TIME: seconds the clock reads
    bool pairs;                   // MG_VORMA 1 (or unset): pair mode, E0h keys as two console bytes
    bool speed_given;             // MG_SPEED given
    int32_t speed;                // MG_SPEED: peeks per second, 0 unpaced
    std::string data;             // MG_DATA, or empty: the folder the game runs in, as given
    std::string data_folder;      // the folder chosen from it, or empty: stay where started
    int8_t resume;                // MG_RESUME: 1 keep and offer the game in progress, 0 not,
                                  // -1 unset: a player's window does, a key script not
    WindowSettings window;        // MG_SCALE, MG_PALETTE, MG_REPEAT
    std::string window_refused;   // why those are refused, or empty; said if a window opens
};

// Where the settings come from: getenv, or a test's table.
typedef const char* (*SettingLookup)(const char* name);

// Reads and checks every setting; 0 on a bad one, why saying which and why.
// A bad window setting is kept in window_refused instead, for the window.
int16_t settings_parse(SettingLookup look_up, MachineSettings& settings, std::string& why);

// Reads and checks every MG_ variable and chooses the game's folder; paths
// given relative to the folder the program was started in keep meaning it
// when the game is to run elsewhere. On a bad one: one line, status 2.
void settings_read(MachineSettings& settings);
