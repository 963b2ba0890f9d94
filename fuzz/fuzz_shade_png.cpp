// Any bytes as a picture for the power-on screen or pokuro-tiles: decoding must
// refuse them in words or give one shade, 0 to 3, for every pixel.
#include "shade_png.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(data, data + size);
    ShadePicture picture;
    std::string why;
    if (shade_png_decode(file, 640 * 240, nullptr, picture, why)) {
        if (picture.shades.size() != size_t(picture.width) * picture.height)
            std::abort();
        for (uint8_t shade : picture.shades)
            if (shade > 3)
                std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
