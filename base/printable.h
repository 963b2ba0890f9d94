// Text from outside as a one-line message may show it: control bytes escaped
// (\xNN), at most max_bytes of it (then "..."), never cut inside a UTF-8
// character.
#pragma once
#include <cstddef>
#include <string>

std::string printable(const std::string& text, size_t max_bytes);

// How much of a value or a line a message shows.
const size_t SHOWN_TEXT_MAX = 60;

// A whole message line as it goes out: every control byte in it (a newline
// in a file's name, say) escaped, nothing cut.
std::string printable_line(const std::string& line);
