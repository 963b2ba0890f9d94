// The game's tile pictures: made from the top-left corner of the screen, or
// loaded from a tile file that suits the board.
#pragma once
#include "tileset_file.h"  // the tile sets that suit the board: GAME_TILE_SIZE, GAME_TILE_COUNT

#include <cstdint>

// Captures the strip (0, 0)-(79, 15) as five tiles into the file; 1 when saved.
int16_t make_tiles(const char* name);
// Fills game_tiles from the file; 1 when it holds five or more 16 x 16 tiles.
int16_t load_tiles(const char* name);
