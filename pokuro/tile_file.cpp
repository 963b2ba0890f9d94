#include "tile_file.h"

#include "game.h"
#include "tileset.h"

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

// The board draws tiles 0 to 4 at a 16-pixel pitch; any other set is refused.
int16_t load_tiles(const char* name)
{
    if (!tileset_load(game_tiles, name))
        return 0;
    if (game_tiles.width == GAME_TILE_SIZE && game_tiles.height == GAME_TILE_SIZE &&
        game_tiles.count >= GAME_TILE_COUNT)
        return 1;
    tileset_free(game_tiles);
    return 0;
}
