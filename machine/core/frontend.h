// What a frontend (headless, window, ...) gives the machine, and what the
// machine offers back to it. One frontend is chosen by the settings at start
// and opened when the program first peeks at the keyboard; the machine
// drives it from inside its keyboard peek, on the program's one thread.
#pragma once
#include <cstdint>

struct MachineSettings;

struct Frontend {
    const char* name;                                  // as given in MG_DISPLAY
    int16_t (*open)(const MachineSettings& settings);  // 1 when ready; else it has printed why
    void (*pump)();                                    // take events in, present if due
    void (*wait_until)(uint64_t deadline);  // sleep until about then (ns, monotonic): a window
                                            // may sleep on to its next frame; an event wakes it,
                                            // and ending early for any reason is safe: the
                                            // pace looks at the clock and waits again
    void (*close)();                        // before the program ends
    void (*notice)(const char* text);       // shows a passing line over the picture (null: none)
    void (*hold_line)(const char* text,
                      uint16_t click_key);  // shows a line over the picture
                                            // until it is taken away (null text); a click on
                                            // it posts click_key (0: none). Null: none can be
                                            // shown, and the machine asks nothing
};

// Frontends linked into this program, headless first, ended by a null.
extern const Frontend* const LINKED_FRONTENDS[];
extern const Frontend FRONTEND_NONE;

// The machine's times are in nanoseconds.
const uint64_t NS_PER_MS = 1000000ull;
const uint64_t NS_PER_S = 1000000000ull;

// Machine services for frontends.
uint64_t machine_now();               // monotonic clock, ns
void machine_post_key(uint16_t key);  // a key arrives in the keyboard buffer
int16_t machine_keys_waiting();       // keys in the buffer (a repeat waits for none)
void machine_reset_pace();            // real time restarts here (after a pause)
void machine_pace_sleeps_until(
    uint64_t at);                    // a frontend sleeps on to then (ns): time to make up, no stall
uint64_t machine_pace_time();        // the moment the machine's time stands for (ns): behind
                                     // the clock while it makes up time
void machine_power_off(int status);  // switch off: screen dump, then exit
bool machine_signal_pending();       // a signal asks to switch off: stop waiting
int machine_signal_fd();             // readable once such a signal has come (-1: none to be had)
