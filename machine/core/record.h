// Recording a session as a key script (MG_RECORD): every key the program
// reads, with the peeks that found no key before it, and the clock and pair
// mode as settings, so that MG_KEYS alone replays the game exactly.
#pragma once
#include <cstdint>

// Opens the recording and writes its settings; a file that cannot be made
// stops the program with one line, status 2.
void record_start(const char* path, uint32_t clock, bool pairs);

// What a keyboard peek answered: a key (got 1) or none.
void record_peek(int16_t got, uint16_t key);

// A console read is taking bytes of key; done once its last byte is read.
void record_read(uint16_t key, int16_t done);

// The machine is switched off with status: the peeks up to then are
// recorded, and a player's switching off (0) too, so the replay ends there.
void record_power_off(int status);
