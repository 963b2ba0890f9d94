// pokuro's command line: pokuro [/s] [/m] [filename[.bf4]] [/?]
#pragma once
#include <cstdint>

const int16_t TILE_NAME_BYTES = 13;

extern char tile_file_name[TILE_NAME_BYTES];  // as the arguments name it
extern int16_t make_tiles_flag;               // /s given

// Writes text to standard output at once.
void print_text(const char* text);

// The tile file the arguments name, as the game takes it: pokuro.bf4 unless
// an argument that is no option names one (the last counts), cut to fit,
// and ".bf4" added to a name without a dot.
void tile_file_named(int argc, char** argv, char name[TILE_NAME_BYTES]);

// Reads the arguments after the program's name into the tile file's name
// (tile_file_named), the make-tiles flag and the keyboard mode; an unknown
// option prints the usage.
void take_arguments(int argc, char** argv);
