// Any bytes as a tile file: loading must refuse or hold a sound set, and
// drawing and capturing every tile of it (and the indexes just outside) must
// stay inside screen memory and the set's block.
#include "fuzz_input.h"
#include "tileset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TileSet set = {0, 0, 0, nullptr};
    if (!tileset_load(set, fuzz_input_file(data, size)))
        return 0;
    for (int32_t index = -1; index <= set.count; ++index) {
        tileset_draw(set, 0, 0, static_cast<int16_t>(index));
        tileset_draw(set, 636, 236, static_cast<int16_t>(index));
        tileset_capture(set, 600, 200, static_cast<int16_t>(index));
    }
    tileset_free(set);
    return 0;
}
