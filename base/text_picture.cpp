#include "text_picture.h"

#include <cstring>
#include <fstream>

int16_t text_shade(char c)
{
    const char* found = c ? std::strchr(TEXT_SHADES, c) : nullptr;
    return found ? int16_t(found - TEXT_SHADES) : int16_t(-1);
}

bool text_picture_lines(const std::string& path, std::vector<TextLine>& lines, int32_t& line_count)
{
    std::ifstream file(path);
    if (!file)
        return false;
    lines.clear();
    line_count = 0;
    std::string text;
    while (std::getline(file, text)) {
        ++line_count;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (!text.empty() && text[0] == ';')
            continue;
        lines.push_back({line_count, text});
    }
    return !file.bad();
}
