#include "tile_file.h"

#include "board.h"
#include "game.h"
#include "tileset.h"

// The file holds a picture for each kind of tile the board deals.
static_assert(GAME_TILE_COUNT == TILE_KINDS, "a tile file's five tiles are the board's five kinds");

int16_t make_tiles(const char* name)
{
    if (!tileset_init(game_tiles, GAME_TILE_SIZE, GAME_TILE_SIZE, GAME_TILE_COUNT))
        return 0;
    for (int16_t i = 0; i < GAME_TILE_COUNT; ++i)
        tileset_capture(game_tiles, int16_t(GAME_TILE_SIZE * i), 0, i);
    int16_t saved = tileset_save(game_tiles, name);
    tileset_free(game_tiles);
    return saved;
}

// The reader pokuro-tiles check asks too, so that the two never disagree.
int16_t load_tiles(const char* name)
{
    return tileset_load_game(game_tiles, name);
}
