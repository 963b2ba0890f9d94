// Tile sets drawn on and captured from the screen; the set and its file are
// in tileset_file.h.
#pragma once
#include "tileset_file.h"

#include <cstdint>

void tileset_draw(const TileSet& set, int16_t x, int16_t y, int16_t index);
void tileset_capture(TileSet& set, int16_t x, int16_t y, int16_t index);
