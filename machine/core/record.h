// Recording a session as a key script (MG_RECORD): every key the program
// reads, with the peeks that found no key before it, and the clock and pair
// mode as settings, so that MG_KEYS alone replays the game exactly. The game
// in progress is kept the same way (resume_file.h), its waits written out
// as they pass so that little is lost to a power cut.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The lines a recording begins with: what it is, the clock and pair mode.
std::vector<std::string> record_header(uint32_t clock, bool pairs);

// Opens the recording and writes its settings; a file that cannot be made
// stops the program with one line, status 2.
void record_start(const char* path, uint32_t clock, bool pairs);

// The game in progress is kept from here on: once a key is in it (a game
// never played leaves no file), every tick_peeks peeks the wait so far is
// written out, and what was written is sent to the disk at the tick after a
// key and at every fifth tick, so a power cut loses at most five ticks of
// play and no key a tick old; held, it is not kept (the keys replayed to
// carry it on are in its file already).
void record_keep_game(uint64_t tick_peeks);
void record_hold_game(bool held);

// What a keyboard peek answered: a key (got 1) or none.
void record_peek(int16_t got, uint16_t key);

// A console read is taking bytes of key; done once its last byte is read.
void record_read(uint16_t key, int16_t done);

// The machine is switched off with status: the peeks up to then are
// recorded, and a player's switching off (0) too, so the replay ends there;
// the game in progress keeps its peeks but no switching off.
void record_power_off(int status);
