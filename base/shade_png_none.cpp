// The PNG pictures of a build without libpng (the wasm builds): a PNG is
// still told by its signature, so that it is refused as a picture, not
// taken for something else.
#include "shade_png.h"

const uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool png_signature_at(const std::vector<uint8_t>& file)
{
    if (file.size() < sizeof PNG_SIGNATURE)
        return false;
    for (size_t i = 0; i < sizeof PNG_SIGNATURE; ++i)
        if (file[i] != PNG_SIGNATURE[i])
            return false;
    return true;
}

int16_t shade_png_decode(const std::vector<uint8_t>&, uint64_t, const ShadeColour*, ShadePicture&,
                         std::string& why)
{
    why = "PNG pictures cannot be read in this build (a screen dump can)";
    return 0;
}

int16_t shade_png_encode(const ShadePicture&, const ShadeColour*, std::vector<uint8_t>&)
{
    return 0;
}

int16_t rgba_png_encode(uint32_t, uint32_t, const std::vector<uint8_t>&, std::vector<uint8_t>&)
{
    return 0;
}
