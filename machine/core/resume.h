// A game in progress is never lost: kept as it goes in the game's folder
// (NAME.resume, the recorder's key script), offered at the next start when
// it was left unfinished, and carried on by replaying it at full speed
// before the first frame is shown. A game left by its own quit leaves
// nothing to carry on.
#pragma once
#include <cstdint>
#include <string>

// What was found at start.
struct ResumeFound {
    bool offered;    // a game left unfinished, which this run can carry on
    uint32_t clock;  // its clock and pair mode
    bool pairs;
};

// The file the game in progress is kept in, in the game's folder.
std::string resume_file_name();

// Opens and locks the file and looks at what it holds; false when the game
// cannot be kept at all (one line said why). A game found that cannot be
// carried on (a changed tile file, a damaged file) is said in one line.
bool resume_open(int argc, char** argv, ResumeFound& found);

// Asks whether to carry on: the key script answers when one runs, else the
// player, through the frontend (opened for it). Enter carries on, Esc not.
bool resume_ask();

// Carries the game found on: its keys replayed at full speed, then the
// script's or the player's (the machine waiting, paused, for their first).
void resume_carry_on(uint64_t tick_peeks);

// Keeps a new game from its start, with its clock and pair mode.
void resume_begin_new(uint32_t clock, bool pairs, uint64_t tick_peeks);

// The program returned from its main: the game was left by its own quit.
void resume_program_returned();
