// The font ROM of the wasm builds, read from the two files fontgen writes:
// the page fetches them (web/font_pre.js), the Node programs read them from
// beside themselves (web/font_node_pre.js). The first (the single-byte
// glyphs, the map of codes, the first two leads' glyphs) is in before the
// program starts; the other glyphs come after the first frame, and a glyph
// wanted before they have come waits for them, so every screen is the
// native one.
#include "font_tables.h"

#include "font_rom.h"
#include "power.h"

#include <emscripten.h>
#include <cstdlib>
#include <cstring>

namespace {

const int32_t TRAILS = FONT_ROM_LAST_TRAIL - FONT_ROM_FIRST_TRAIL + 1;
const int32_t SINGLE_BYTES = 256 * 16;
const int32_t LEAD_BYTES = 256;
const int32_t MAP_BYTES = FONT_ROM_LEADS * FONT_ROM_MAP_ROW_BYTES;
const int32_t GLYPH_BYTES = 32;
const int32_t GLYPHS_AT = SINGLE_BYTES + LEAD_BYTES + MAP_BYTES;
const int32_t FIRST_BYTES = GLYPHS_AT + FONT_ROM_FIRST_FILE_GLYPHS * GLYPH_BYTES;
const int32_t REST_BYTES = (FONT_ROM_DOUBLE_GLYPH_COUNT - FONT_ROM_FIRST_FILE_GLYPHS) * GLYPH_BYTES;

uint8_t rom[FIRST_BYTES + REST_BYTES];          // zeros until read: no bytes of the module
uint16_t glyph_index[FONT_ROM_LEADS * TRAILS];  // glyph numbers, counted from the first file's map
int32_t rest_in = 0;                            // set by the page once the second file is in
bool attached = false;

}  // namespace

// Copies the first file into rom, and the second too when it is at hand; 0
// when they cannot be had (the reason is on standard error).
// clang-format off
EM_JS(int32_t, font_rom_attach, (uint8_t* rom, int32_t first_bytes, int32_t rest_bytes,
                                 int32_t* rest_in), {
    return Module['fontRomAttach'](rom, first_bytes, rest_bytes, rest_in);
});
// Resolves once the second file is in rom (pageAwait: web/page_pre.js).
EM_JS(void, font_rom_wait_rest, (), { pageAwait(Module['fontRomRest']); });
// clang-format on

// A code's glyph number is the count of codes with a glyph before it; 0
// (blank) for one without.
static void count_index()
{
    const uint8_t* map = rom + SINGLE_BYTES + LEAD_BYTES;
    uint16_t next = 1;
    for (int32_t row = 0; row < FONT_ROM_LEADS; ++row)
        for (int32_t trail = 0; trail < TRAILS; ++trail) {
            bool has_glyph = map[row * FONT_ROM_MAP_ROW_BYTES + trail / 8] >> (trail % 8) & 1;
            glyph_index[row * TRAILS + trail] = has_glyph ? next++ : 0;
        }
}

// The files given to rom, and the index counted from the first's map, at the first glyph wanted.
static void attach()
{
    if (attached)
        return;
    if (!font_rom_attach(rom, FIRST_BYTES, REST_BYTES, &rest_in))
        std::exit(STATUS_REFUSED);
    count_index();
    attached = true;
}

static const uint8_t* rom_at(int32_t offset)
{
    attach();
    return rom + offset;
}

const uint8_t* font_single_glyph(uint8_t code)
{
    return rom_at(code * 16);
}

int32_t font_lead_row(uint8_t lead)
{
    return int8_t(*rom_at(SINGLE_BYTES + lead));
}

uint16_t font_double_index(int32_t row, int32_t trail_offset)
{
    attach();
    return glyph_index[row * TRAILS + trail_offset];
}

const uint8_t* font_double_glyph(uint16_t number)
{
    const uint8_t* glyph = rom_at(GLYPHS_AT + number * GLYPH_BYTES);
    if (number >= FONT_ROM_FIRST_FILE_GLYPHS && !rest_in)
        font_rom_wait_rest();
    return glyph;
}
