// Tile sets on the screen: whole screen bytes copied to and from a set's
// image block.
#include "tileset.h"

#include "machine.h"

namespace {

// Calls visit(screen byte, block byte) for every byte of tile index, or
// nothing when the set has no such tile.
template <typename Visit>
void walk_tile(const TileSet& set, int16_t x, int16_t y, int16_t index, Visit visit)
{
    if (set.data == 0 || index < 0 || index >= set.count) {
        return;
    }
    int32_t row_bytes = set.width / 4;
    int32_t base = int32_t(index) * set.height * row_bytes;
    int32_t start = (y & 0xFF) * SCREEN_ROW_BYTES + x / 4;
    uint8_t* screen = machine_screen();
    for (int32_t r = 0; r < set.height; ++r) {
        for (int32_t k = 0; k < row_bytes; ++k) {
            int32_t at = (start + r * SCREEN_ROW_BYTES + k) & (MACHINE_SCREEN_BYTES - 1);
            visit(screen[at], set.data[base + r * row_bytes + k]);
        }
    }
}

}  // namespace

void tileset_draw(const TileSet& set, int16_t x, int16_t y, int16_t index)
{
    walk_tile(set, x, y, index, [](uint8_t& screen, uint8_t& block) { screen = block; });
}

void tileset_capture(TileSet& set, int16_t x, int16_t y, int16_t index)
{
    walk_tile(set, x, y, index, [](uint8_t& screen, uint8_t& block) { block = screen; });
}
