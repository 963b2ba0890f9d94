#include "png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>

PngPicture read_png_file(const std::string& path)
{
    PngPicture picture;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        picture.width = image.width;
        picture.height = image.height;
    } else {
        picture.rgb.clear();
    }
    png_image_free(&image);
    return picture;
}

std::vector<uint8_t> png_of_pixels(uint32_t width, uint32_t height, bool alpha, const void* pixels)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    png_image_write_to_memory(&image, nullptr, &bytes, 0, pixels, 0, nullptr);
    std::vector<uint8_t> file(bytes);
    png_image_write_to_memory(&image, file.data(), &bytes, 0, pixels, 0, nullptr);
    file.resize(bytes);
    return file;
}

namespace {

void put_be32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put_be32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, uint32_t(crc32(0, &out[start], uInt(out.size() - start))));
}

// Raw deflate of count zero bytes, ended by a full flush, so that the same
// bytes follow again for the next run of zeros.
std::vector<uint8_t> deflated_zeros(z_stream& stream, size_t count, int flush)
{
    std::vector<uint8_t> zeros(count, 0), out(count + 1024);
    stream.next_in = zeros.data();
    stream.avail_in = uInt(count);
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, flush);
    out.resize(out.size() - stream.avail_out);
    return out;
}

uint64_t raw_rows_bytes(uint32_t width, uint32_t height, uint32_t bits, bool interlaced)
{
    const uint32_t passes[7][4] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                   {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};
    const uint32_t whole[1][4] = {{0, 1, 0, 1}};
    uint64_t bytes = 0;
    for (int p = 0; p < (interlaced ? 7 : 1); ++p) {
        const uint32_t* pass = interlaced ? passes[p] : whole[0];
        uint64_t columns = width > pass[0] ? (width - pass[0] + pass[1] - 1) / pass[1] : 0;
        uint64_t rows = height > pass[2] ? (height - pass[2] + pass[3] - 1) / pass[3] : 0;
        if (columns > 0)
            bytes += rows * (1 + (columns * bits + 7) / 8);
    }
    return bytes;
}

}  // namespace

std::vector<uint8_t> png_with_extra_data(uint32_t width, uint32_t height, uint8_t bit_depth,
                                         uint8_t colour_type, bool interlaced, uint64_t extra_bytes)
{
    const uint32_t channels[] = {1, 0, 3, 1, 2, 0, 4};
    const size_t RUN = 1u << 20;
    uint64_t rows = raw_rows_bytes(width, height, bit_depth * channels[colour_type], interlaced);
    z_stream stream = {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> data = {0x78, 0xDA};
    std::vector<uint8_t> part = deflated_zeros(stream, size_t(rows), Z_FULL_FLUSH);
    data.insert(data.end(), part.begin(), part.end());
    uLong check =
        adler32(adler32(0, nullptr, 0), std::vector<uint8_t>(size_t(rows), 0).data(), uInt(rows));
    if (extra_bytes % RUN) {
        part = deflated_zeros(stream, size_t(extra_bytes % RUN), Z_FULL_FLUSH);
        data.insert(data.end(), part.begin(), part.end());
        check = adler32_combine(check,
                                adler32(adler32(0, nullptr, 0),
                                        std::vector<uint8_t>(extra_bytes % RUN, 0).data(),
                                        uInt(extra_bytes % RUN)),
                                long(extra_bytes % RUN));
    }
    if (extra_bytes >= RUN) {
        part = deflated_zeros(stream, RUN, Z_FULL_FLUSH);
        uLong run_check =
            adler32(adler32(0, nullptr, 0), std::vector<uint8_t>(RUN, 0).data(), uInt(RUN));
        for (uint64_t i = 0; i < extra_bytes / RUN; ++i) {
            data.insert(data.end(), part.begin(), part.end());
            check = adler32_combine(check, run_check, long(RUN));
        }
    }
    part = deflated_zeros(stream, 0, Z_FINISH);
    data.insert(data.end(), part.begin(), part.end());
    deflateEnd(&stream);
    put_be32(data, uint32_t(check));

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_be32(header, width);
    put_be32(header, height);
    header.insert(header.end(), {bit_depth, colour_type, 0, 0, uint8_t(interlaced ? 1 : 0)});
    put_chunk(file, "IHDR", header);
    if (colour_type == 3) {
        std::vector<uint8_t> palette;
        for (uint32_t i = 0; i < (1u << bit_depth); ++i)
            palette.insert(palette.end(), 3, uint8_t(i * 255 / ((1u << bit_depth) - 1)));
        put_chunk(file, "PLTE", palette);
    }
    const size_t CHUNK = 1u << 16;
    for (size_t at = 0; at < data.size(); at += CHUNK)
        put_chunk(file, "IDAT",
                  std::vector<uint8_t>(data.begin() + long(at),
                                       data.begin() + long(std::min(data.size(), at + CHUNK))));
    put_chunk(file, "IEND", {});
    return file;
}
