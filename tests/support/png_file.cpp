#include "png_file.h"

#include <png.h>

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
