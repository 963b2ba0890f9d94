#include "printable.h"

#include <cstdint>
#include <cstdio>

std::string printable(const std::string& text, size_t max_bytes)
{
    size_t end = text.size() < max_bytes ? text.size() : max_bytes;
    while (end < text.size() && end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
        --end;
    std::string out;
    for (size_t i = 0; i < end; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return end < text.size() ? out + "..." : out;
}

std::string printable_line(const std::string& line)
{
    return printable(line, line.size());
}
