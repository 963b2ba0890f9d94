#include "fixture_text.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "screen_check.h"
#include "text_picture.h"

typedef std::map<std::string, std::vector<std::string>> Blocks;

[[noreturn]] static void missing(const std::string& what)
{
    std::fprintf(stderr, "fixture missing: %s\n", what.c_str());
    std::exit(1);
}

static Blocks read_blocks(const std::string& path)
{
    std::vector<TextLine> lines;
    int32_t line_count = 0;
    if (!text_picture_lines(path, lines, line_count))
        missing(path);
    Blocks blocks;
    std::vector<std::string>* rows = nullptr;
    for (const TextLine& line : lines) {
        if (line.text.rfind("= ", 0) == 0)
            rows = &blocks[line.text.substr(2)];
        else if (line.text.empty())
            rows = nullptr;
        else if (rows)
            rows->push_back(line.text);
    }
    return blocks;
}

const std::vector<std::string>& fixture_block(const std::string& path, const std::string& name)
{
    static std::map<std::string, Blocks> files;  // each file read once
    auto file = files.find(path);
    if (file == files.end())
        file = files.emplace(path, read_blocks(path)).first;
    auto block = file->second.find(name);
    if (block == file->second.end())
        missing(path + ": " + name);
    return block->second;
}

void paint_picture(uint8_t* screen, const std::string& path, const std::string& name, int16_t x,
                   int16_t y)
{
    const std::vector<std::string>& rows = fixture_block(path, name);
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < rows[row].size(); ++column) {
            int16_t shade = text_shade(rows[row][column]);
            if (shade < 0)
                missing(path + ": " + name + ": a pixel that is not one of " + TEXT_SHADES);
            put_shade(screen, static_cast<int16_t>(x + column), static_cast<int16_t>(y + row),
                      static_cast<int16_t>(shade));
        }
}

void paint_number(uint8_t* screen, int16_t x, int16_t y, int32_t value)
{
    uint32_t rest = static_cast<uint32_t>(value);
    for (int16_t place = 4; place >= 0; --place) {
        paint_picture(screen, DIGITS_FIXTURE, std::to_string(rest % 10),
                      static_cast<int16_t>(x + 8 * place), y);
        rest /= 10;
    }
}
