#include "shade_png.h"

#include <png.h>
#include <zlib.h>

#include <cstring>

namespace {

const int32_t SHADES = 4;
const uint8_t OPAQUE_ENOUGH = 128;
const size_t SIGNATURE_BYTES = 8;

// Luma of the colour, 0 to 255, with the weights of television greys.
int32_t grey_level(uint8_t red, uint8_t green, uint8_t blue)
{
    return (299 * red + 587 * green + 114 * blue + 500) / 1000;
}

struct ShadeLevels {
    int32_t level[SHADES];
};

ShadeLevels levels_of(const ShadeColour* palette)
{
    ShadeLevels levels;
    for (int32_t s = 0; s < SHADES; ++s)
        levels.level[s] = grey_level(palette[s].red, palette[s].green, palette[s].blue);
    return levels;
}

// The nearest shade, the lighter one on a tie; its squared distance too.
uint8_t nearest_shade(const ShadeLevels& levels, int32_t grey, int64_t& distance)
{
    uint8_t best = 0;
    distance = -1;
    for (int32_t s = 0; s < SHADES; ++s) {
        int64_t d = int64_t(grey - levels.level[s]) * (grey - levels.level[s]);
        if (distance < 0 || d < distance) {
            distance = d;
            best = uint8_t(s);
        }
    }
    return best;
}

// Grey level of every pixel; -1 for one more than half transparent.
std::vector<int16_t> pixel_greys(const std::vector<uint8_t>& rgba)
{
    std::vector<int16_t> greys(rgba.size() / 4);
    for (size_t i = 0; i < greys.size(); ++i) {
        const uint8_t* p = &rgba[4 * i];
        greys[i] = int16_t(p[3] < OPAQUE_ENOUGH ? -1 : grey_level(p[0], p[1], p[2]));
    }
    return greys;
}

// How far the picture's pixels are from their nearest shades in a palette.
int64_t misfit(const std::vector<int16_t>& greys, const ShadeLevels& levels)
{
    int64_t total = 0;
    for (int16_t grey : greys) {
        int64_t distance = 0;
        if (grey >= 0) {
            nearest_shade(levels, grey, distance);
            total += distance;
        }
    }
    return total;
}

const ShadeColour* fitting_palette(const std::vector<int16_t>& greys)
{
    return misfit(greys, levels_of(GREY_PALETTE)) < misfit(greys, levels_of(LCD_PALETTE)) ? GREY_PALETTE
                                                                                          : LCD_PALETTE;
}

void to_shades(const std::vector<int16_t>& greys, const ShadeColour* palette,
               std::vector<uint8_t>& shades)
{
    ShadeLevels levels = levels_of(palette);
    shades.resize(greys.size());
    for (size_t i = 0; i < greys.size(); ++i) {
        int64_t distance = 0;
        shades[i] = greys[i] < 0 ? 0 : nearest_shade(levels, greys[i], distance);
    }
}

const size_t CHUNK_FRAME_BYTES = 12;  // length, type and CRC
const uint32_t PASS_COUNT = 7;

struct Pass {
    uint32_t x, dx, y, dy;
};

// The seven passes of an interlaced picture; the first of them, read as
// (0, 1, 0, 1), stands for the single pass of a plain one.
const Pass ADAM7[PASS_COUNT] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};

// Bytes the image's rows inflate to (a filter byte before each row of each
// pass), from the header of a file libpng has already taken.
uint64_t raw_image_bytes(const std::vector<uint8_t>& file, uint32_t width, uint32_t height)
{
    const uint8_t* header = &file[SIGNATURE_BYTES + 8];
    const uint64_t channels[] = {1, 0, 3, 1, 2, 0, 4};
    uint64_t bits = header[8] * (header[9] < 7 ? channels[header[9]] : 4);
    bool interlaced = header[12] != 0;
    uint64_t bytes = 0;
    for (uint32_t p = 0; p < (interlaced ? PASS_COUNT : 1); ++p) {
        Pass pass = interlaced ? ADAM7[p] : Pass{0, 1, 0, 1};
        uint64_t columns = width > pass.x ? (width - pass.x + pass.dx - 1) / pass.dx : 0;
        uint64_t rows = height > pass.y ? (height - pass.y + pass.dy - 1) / pass.dy : 0;
        if (columns > 0)
            bytes += rows * (1 + (columns * bits + 7) / 8);
    }
    return bytes;
}

// Inflates one chunk's data, adding what came out; false once the stream
// has ended or is damaged (libpng then stops there too, and says why).
bool inflate_some(z_stream& stream, const uint8_t* data, size_t count, uint64_t& inflated, uint64_t most)
{
    uint8_t scratch[16384];
    stream.next_in = const_cast<uint8_t*>(data);
    stream.avail_in = uInt(count);
    while (inflated <= most) {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        int result = inflate(&stream, Z_NO_FLUSH);
        inflated += sizeof scratch - stream.avail_out;
        if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0))
            return true;  // this chunk is used up
        if (result != Z_OK)
            return false;
    }
    return false;
}

// Whether the IDAT chunks inflate to more than the rows need. libpng would
// inflate all that follows the last row, however much: this stops one
// buffer past the rows, so that a picture costs what its size needs.
bool data_past_image(const std::vector<uint8_t>& file, uint64_t image_bytes)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK)
        return false;
    uint64_t inflated = 0;
    size_t at = SIGNATURE_BYTES;
    while (file.size() - at >= CHUNK_FRAME_BYTES) {
        const uint8_t* head = &file[at];
        size_t length = size_t(head[0]) << 24 | size_t(head[1]) << 16 | size_t(head[2]) << 8 | head[3];
        if (length > file.size() - at - CHUNK_FRAME_BYTES || std::memcmp(head + 4, "IEND", 4) == 0)
            break;
        if (std::memcmp(head + 4, "IDAT", 4) == 0 &&
            !inflate_some(stream, head + 8, length, inflated, image_bytes))
            break;
        at += CHUNK_FRAME_BYTES + length;
    }
    inflateEnd(&stream);
    return inflated > image_bytes;
}

}  // namespace

bool png_signature_at(const std::vector<uint8_t>& file)
{
    return file.size() >= SIGNATURE_BYTES && png_sig_cmp(file.data(), 0, SIGNATURE_BYTES) == 0;
}

int16_t shade_png_decode(const std::vector<uint8_t>& file, uint64_t max_pixels,
                         const ShadeColour* palette, ShadePicture& picture, std::string& why)
{
    if (!png_signature_at(file)) {
        why = "not a PNG picture";
        return 0;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        why = std::string("a damaged PNG picture (") + image.message + ")";
        png_image_free(&image);
        return 0;
    }
    if (uint64_t(image.width) * image.height > max_pixels) {
        why = "a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
              " pixels, more than " + std::to_string(max_pixels) + " pixels";
        png_image_free(&image);
        return 0;
    }
    if (data_past_image(file, raw_image_bytes(file, image.width, image.height))) {
        why = "a damaged PNG picture (more image data than its " + std::to_string(image.width) + " x " +
              std::to_string(image.height) + " pixels need)";
        png_image_free(&image);
        return 0;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        why = std::string("a damaged PNG picture (") + image.message + ")";
        png_image_free(&image);
        return 0;
    }
    std::vector<int16_t> greys = pixel_greys(rgba);
    rgba = std::vector<uint8_t>();
    picture.width = image.width;
    picture.height = image.height;
    to_shades(greys, palette ? palette : fitting_palette(greys), picture.shades);
    return 1;
}

// The one PNG writer: the image as libpng's simplified interface describes
// it, into memory. 1 on success.
static int16_t encode(png_image& image, const void* pixels, const void* colourmap,
                      std::vector<uint8_t>& file)
{
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, pixels, 0, colourmap))
        return 0;
    file.resize(bytes);
    int16_t written =
        png_image_write_to_memory(&image, file.data(), &bytes, 0, pixels, 0, colourmap) ? 1 : 0;
    file.resize(written ? bytes : 0);
    return written;
}

int16_t shade_png_encode(const ShadePicture& picture, const ShadeColour* palette,
                         std::vector<uint8_t>& file)
{
    if (picture.shades.size() != size_t(picture.width) * picture.height || picture.width == 0)
        return 0;
    uint8_t colourmap[SHADES * 3];
    for (int32_t s = 0; s < SHADES; ++s) {
        colourmap[3 * s] = palette[s].red;
        colourmap[3 * s + 1] = palette[s].green;
        colourmap[3 * s + 2] = palette[s].blue;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = SHADES;
    return encode(image, picture.shades.data(), colourmap, file);
}

int16_t rgba_png_encode(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                        std::vector<uint8_t>& file)
{
    if (rgba.size() != size_t(width) * height * 4 || width == 0)
        return 0;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    return encode(image, rgba.data(), nullptr, file);
}
