// Makes a game's icon at one size from pictures kept as text, in the
// panel's shades. The text holds one or more square pictures, each started
// by a line "size N" and followed by N rows of N pixels, each pixel one of
// . - + # for the shades 0 to 3 or : for see-through; lines that start with
// ';' and blank lines are skipped. An icon of size S is the largest picture
// whose size divides S, each pixel made a block of S / N pixels.
//   icongen PICTURES.txt SIZE OUTPUT.png
//   icongen PICTURES.txt SIZE OUTPUT.png --maskable   (for an app's icon in any mask's shape)
//   icongen PICTURES.txt SIZE OUTPUT.h --c NAME   (RGBA bytes as a C array)
#include "palette.h"
#include "shade_png.h"
#include "text_picture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const char CLEAR_CHARACTER = ':';
const int MAX_SIZE = 1024;

struct Picture {
    int size = 0;
    std::vector<std::string> rows;
};

static const char* source_name = "";

static bool fail_at(int line, const char* what)
{
    std::fprintf(stderr, "icongen: %s:%d: %s\n", source_name, line, what);
    return false;
}

static bool check_row(const std::string& row, int size, int line)
{
    if (static_cast<int>(row.size()) != size)
        return fail_at(line, "a row must be as long as the picture is high");
    for (char c : row)
        if (c != CLEAR_CHARACTER && text_shade(c) < 0)
            return fail_at(line, "a pixel must be one of . - + # :");
    return true;
}

static bool take_line(const std::string& line, int number, std::vector<Picture>& pictures)
{
    if (line.compare(0, 5, "size ") == 0) {
        int size = std::atoi(line.c_str() + 5);
        if (size < 1 || size > MAX_SIZE)
            return fail_at(number, "a size must be 1 to 1024");
        if (!pictures.empty() && static_cast<int>(pictures.back().rows.size()) != pictures.back().size)
            return fail_at(number, "the picture before has too few rows");
        pictures.push_back({size, {}});
        return true;
    }
    if (pictures.empty())
        return fail_at(number, "a picture must start with a line \"size N\"");
    Picture& picture = pictures.back();
    if (static_cast<int>(picture.rows.size()) == picture.size)
        return fail_at(number, "the picture has more rows than its size");
    if (!check_row(line, picture.size, number))
        return false;
    picture.rows.push_back(line);
    return true;
}

static bool read_pictures(const char* path, std::vector<Picture>& pictures)
{
    std::vector<TextLine> lines;
    int32_t line_count = 0;
    if (!text_picture_lines(path, lines, line_count)) {
        std::fprintf(stderr, "icongen: cannot read %s\n", path);
        return false;
    }
    for (const TextLine& line : lines)
        if (!line.text.empty() && !take_line(line.text, line.number, pictures))
            return false;
    if (pictures.empty() || static_cast<int>(pictures.back().rows.size()) != pictures.back().size)
        return fail_at(line_count, "the last picture has too few rows");
    return true;
}

static const Picture* picture_for(const std::vector<Picture>& pictures, int size)
{
    const Picture* best = nullptr;
    for (const Picture& picture : pictures)
        if (size % picture.size == 0 && (!best || picture.size > best->size))
            best = &picture;
    return best;
}

// The icon as RGBA bytes, row after row.
static std::vector<uint8_t> icon_pixels(const Picture& picture, int size)
{
    std::vector<uint8_t> pixels;
    int block = size / picture.size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            char c = picture.rows[y / block][x / block];
            if (c == CLEAR_CHARACTER) {
                pixels.insert(pixels.end(), {0, 0, 0, 0});
                continue;
            }
            const ShadeColour& colour = LCD_PALETTE[text_shade(c)];
            pixels.insert(pixels.end(), {colour.red, colour.green, colour.blue, 0xFF});
        }
    return pixels;
}

// A maskable icon: the icon at half the size, centred on the panel's
// lightest shade (see-through pixels too), so that any mask keeps it whole:
// the part a mask always keeps is a circle four fifths across.
static std::vector<uint8_t> maskable_pixels(const Picture& picture, int size)
{
    int inner = size / 2, margin = (size - inner) / 2;
    std::vector<uint8_t> icon = icon_pixels(picture, inner);
    const ShadeColour& ground = LCD_PALETTE[0];
    std::vector<uint8_t> pixels;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool inside = x >= margin && x < margin + inner && y >= margin && y < margin + inner;
            const uint8_t* at =
                inside ? &icon[(static_cast<size_t>(y - margin) * inner + (x - margin)) * 4] : nullptr;
            if (at && at[3])
                pixels.insert(pixels.end(), at, at + 4);
            else
                pixels.insert(pixels.end(), {ground.red, ground.green, ground.blue, 0xFF});
        }
    return pixels;
}

static bool write_png(const char* path, const std::vector<uint8_t>& pixels, int size)
{
    std::vector<uint8_t> png;
    if (!rgba_png_encode(uint32_t(size), uint32_t(size), pixels, png))
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

// For a program that sets its own window icon from the same pictures.
static bool write_c_array(const char* path, const char* name, const std::vector<uint8_t>& pixels,
                          int size)
{
    FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    std::fprintf(file, "// Made by icongen from %s: %d x %d RGBA pixels, row after row.\n", source_name,
                 size, size);
    std::fprintf(file, "#pragma once\n#include <cstdint>\n\n");
    std::fprintf(file, "const int32_t %s_SIZE = %d;\n", name, size);
    std::fprintf(file, "const uint8_t %s_PIXELS[%zu] = {", name, pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        std::fprintf(file, "%s0x%02X,", i % 16 ? " " : "\n    ", pixels[i]);
    std::fprintf(file, "\n};\n");
    return std::fclose(file) == 0;
}

int main(int argc, char** argv)
{
    bool c_array = argc == 6 && std::strcmp(argv[4], "--c") == 0;
    bool maskable = argc == 5 && std::strcmp(argv[4], "--maskable") == 0;
    int size = argc >= 4 ? std::atoi(argv[2]) : 0;
    if ((argc != 4 && !c_array && !maskable) || size < 1 || size > MAX_SIZE || (maskable && size < 2)) {
        std::fprintf(stderr, "usage: icongen PICTURES.txt SIZE OUTPUT.png [--maskable]\n"
                             "       icongen PICTURES.txt SIZE OUTPUT.h --c NAME\n");
        return 2;
    }
    source_name = argv[1];
    std::vector<Picture> pictures;
    if (!read_pictures(argv[1], pictures))
        return 1;
    int drawn = maskable ? size / 2 : size;
    const Picture* picture = picture_for(pictures, drawn);
    if (!picture) {
        std::fprintf(stderr, "icongen: %s: no picture whose size divides %d\n", argv[1], drawn);
        return 1;
    }
    std::vector<uint8_t> pixels =
        maskable ? maskable_pixels(*picture, size) : icon_pixels(*picture, size);
    bool written =
        c_array ? write_c_array(argv[3], argv[5], pixels, size) : write_png(argv[3], pixels, size);
    if (!written) {
        std::fprintf(stderr, "icongen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
