// The files a run reads or writes, each for one purpose: the key script,
// the power-on screen, the game's own files, the recording and the screen
// dump. What the run writes may not be a file it uses for another purpose.
#pragma once
#include <string>

// Notes the file at path as used for purpose, which says how ("MG_KEYS
// reads"); an empty path is no file.
void run_files_note(const char* purpose, const std::string& path);

// The purpose of a noted file that path names too, or null when none does.
// Names are the same file when they lead to one regular file, or, where
// nothing is yet, to one place; devices and pipes serve any number.
const char* run_files_clash(const std::string& path);

// The place a name leads to, its folder made whole, whether or not a file
// is there yet; with follow, through the links at the name too.
std::string run_files_place(const std::string& path, bool follow = true);
