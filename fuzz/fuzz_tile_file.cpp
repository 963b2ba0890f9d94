// Any bytes as a tile file: loading must refuse or hold a sound set, and
// drawing and capturing every index must stay inside its block.
#include "tileset.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string path = "/tmp/fuzz_tile_file." + std::to_string(getpid()) + ".bf4";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    TileSet set = {0, 0, 0, nullptr};
    if (tileset_load(set, path.c_str())) {
        for (int16_t index = -1; index <= set.count && index < 64; ++index) {
            tileset_draw(set, 0, 0, index);
            tileset_capture(set, 600, 200, index);
        }
        tileset_free(set);
    }
    std::remove(path.c_str());
    return 0;
}
