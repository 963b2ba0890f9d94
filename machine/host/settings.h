// The machine's settings, read once from the MG_ variables before the
// program's own code runs; a bad one stops the program there.
#pragma once
#include <cstdint>
#include <string>

struct MachineSettings {
    const char* display;       // MG_DISPLAY, or null: the frontend by name
    const char* keys;          // MG_KEYS, or null: the key script
    const char* screen_dump;   // MG_SCREEN_DUMP, or null: where the screen goes at the end
    const char* power_on_screen;  // MG_SCREEN, or null: what the screen shows at start
    const char* record;        // MG_RECORD, or null: where the keys played are recorded
    bool clock_fixed;          // MG_TIME given
    uint32_t fixed_clock;      // MG_TIME: seconds the clock reads
    bool pair_mode;            // MG_VORMA not 0: E0h keys as two console bytes
    bool speed_given;          // MG_SPEED given
    int32_t speed;             // MG_SPEED: peeks per second, 0 unpaced
};

// Where the settings come from: getenv, or a test's table.
typedef const char* (*SettingLookup)(const char* name);

// Reads and checks every setting; 0 on a bad one, why saying which and why.
int16_t settings_parse(SettingLookup look_up, MachineSettings& settings, std::string& why);

// Reads and checks every setting; on a bad one prints one line and exits 2.
void settings_read(MachineSettings& settings);

// The status of a run the machine refuses; no normal ending uses it.
const int SETTINGS_REFUSED_STATUS = 2;

// One line on standard error, prefixed by the program's name, and status 2.
[[noreturn]] void settings_refuse(const char* why);
