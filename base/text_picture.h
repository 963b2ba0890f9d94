// Pictures kept as text, one character a pixel: . - + # for the shades 0
// (lightest) to 3. The tools make the icons and the tile files from such
// files, and the tests keep their fixtures in them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

const char TEXT_SHADES[] = ".-+#";

// The shade of a pixel character, or -1 for any other character.
int16_t text_shade(char c);

struct TextLine {
    int32_t number;    // from 1
    std::string text;  // without its line end
};

// The lines of the file that are not comments (those starting with ';');
// blank lines are kept, for the formats where they end a block. line_count
// is how many lines the file has. False when the file cannot be read.
bool text_picture_lines(const std::string& path, std::vector<TextLine>& lines, int32_t& line_count);
