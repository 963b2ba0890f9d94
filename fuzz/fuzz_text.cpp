// Any bytes as a text drawn anywhere: every pixel lands inside screen memory.
#include "text.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so the font is set up once for all inputs.
    static bool ready = font_init(8, 16) != 0;
    if (!ready || size < 4)
        return 0;
    // Low byte first, over the whole signed range: FF FF gives -1.
    int16_t x = static_cast<int16_t>(data[0] | data[1] << 8);
    int16_t y = static_cast<int16_t>(data[2] | data[3] << 8);
    std::vector<char> text(data + 4, data + size);
    // The input need not hold a NUL, and draw_text is given no length.
    text.push_back('\0');
    draw_text(x, y, text.data(), 3, SHADE_NONE);
    // The third argument runs from 0 to 11.
    draw_number(x, y, static_cast<int16_t>(size % 12),
                static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                      static_cast<uint32_t>(data[3]) << 24));
    return 0;
}
