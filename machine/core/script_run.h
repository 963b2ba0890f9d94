// Running a key script: what each keyboard peek and console read sees while
// the keys come from a script rather than a player.
#pragma once
#include "script.h"

#include <cstdint>

// Loads the script; a malformed one stops the program with one line, status 2.
void script_run_load(const char* path);

// The settings the script carries, for a replay that needs no variable.
void script_run_settings(ScriptSettings& found);

// A lead-in of keys and waits run before the script, or before the player's
// keys when there is none: a game carried on, checked already. At its end
// done is called, and what follows takes over.
void script_run_lead(const char* path, void (*done)());

// Whether a script (or a lead-in) is running.
bool script_running();

// The current item as a peek sees it: dumps are carried out on the way, a
// wait answers no key (0). The end of the script switches the machine off;
// the end of a lead-in with no script after it gives -1: the keys come from
// the player from then on.
int16_t script_run_peek(uint16_t* key);

// The key a console read is to read: waits are passed over and dumps carried
// out until a key comes; false when a lead-in ended with no script after it.
bool script_run_next_key(uint16_t* key);

// The key has been read whole: go on to the next item.
void script_run_key_taken();
