#include "numbers.h"

#include <cctype>
#include <cstring>

// Digit by digit, refusing anything past the limit before it can overflow.
static int16_t parse_digits(const char* text, uint64_t base, uint64_t limit, uint64_t* value)
{
    size_t length = text ? std::strlen(text) : 0;
    if (length == 0 || length > (base == 16 ? 16u : 20u))
        return 0;
    uint64_t result = 0;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint64_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = static_cast<uint64_t>(std::tolower(c) - 'a' + 10);
        else
            return 0;
        if (digit > limit || result > (limit - digit) / base)
            return 0;
        result = result * base + digit;
    }
    *value = result;
    return 1;
}

int16_t parse_decimal(const char* text, uint64_t limit, uint64_t* value)
{
    return parse_digits(text, 10, limit, value);
}

int16_t parse_hex(const char* text, uint64_t limit, uint64_t* value)
{
    return parse_digits(text, 16, limit, value);
}
