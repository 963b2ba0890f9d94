// The font ROM of the wasm builds, read from the two files fontgen writes:
// the page fetches them (web/font_pre.js), the Node programs read them from
// beside themselves (web/font_node_pre.js). The first (the single-byte
// glyphs, the maps of codes, the glyphs the games' screens draw) is in
// before the program starts; the other glyphs come after the first frame,
// and a glyph wanted before they have come waits for them, so every screen
// is the native one.
#include "font_tables.h"

#include "font_rom.h"
#include "power.h"

#include <emscripten.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int32_t TRAILS = FONT_ROM_LAST_TRAIL - FONT_ROM_FIRST_TRAIL + 1;
const int32_t SINGLE_BYTES = 256 * 16;
const int32_t LEAD_BYTES = 256;
const int32_t MAP_BYTES = FONT_ROM_LEADS * FONT_ROM_MAP_ROW_BYTES;
const int32_t GLYPH_BYTES = 32;
const int32_t GLYPHS_AT = SINGLE_BYTES + LEAD_BYTES + 2 * MAP_BYTES;  // the map of codes, of the first's
const int32_t FIRST_BYTES = GLYPHS_AT + FONT_ROM_FIRST_FILE_GLYPHS * GLYPH_BYTES;
const int32_t REST_BYTES = (FONT_ROM_DOUBLE_GLYPH_COUNT - FONT_ROM_FIRST_FILE_GLYPHS) * GLYPH_BYTES;

uint8_t rom[FIRST_BYTES + REST_BYTES];          // zeros until read: no bytes of the module
uint16_t glyph_index[FONT_ROM_LEADS * TRAILS];  // glyph numbers, counted from the first file's maps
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
// Returns once the second file is in rom; 0 when it cannot be had (the
// reason is on standard error).
EM_JS(int32_t, font_rom_wait_rest, (), { return Module['fontRomWaitRest'](); });
// clang-format on

// The glyphs are numbered part by part, in code order within each: the
// first file's after the blank one (0, for a code without a glyph), then the
// second's; false when the maps number other glyphs than this program's.
static bool count_index()
{
    const uint8_t* has_glyph = rom + SINGLE_BYTES + LEAD_BYTES;
    const uint8_t* in_first = has_glyph + MAP_BYTES;
    uint16_t next_first = 1, next_rest = FONT_ROM_FIRST_FILE_GLYPHS;
    for (int32_t row = 0; row < FONT_ROM_LEADS; ++row)
        for (int32_t trail = 0; trail < TRAILS; ++trail) {
            int32_t byte = row * FONT_ROM_MAP_ROW_BYTES + trail / 8, bit = trail % 8;
            uint16_t& number = glyph_index[row * TRAILS + trail];
            if (!(has_glyph[byte] >> bit & 1))
                number = 0;
            else
                number = in_first[byte] >> bit & 1 ? next_first++ : next_rest++;
        }
    return next_first == FONT_ROM_FIRST_FILE_GLYPHS && next_rest == FONT_ROM_DOUBLE_GLYPH_COUNT;
}

// The files given to rom, and the index counted from the first's maps, at the first glyph wanted.
static void attach()
{
    if (attached)
        return;
    if (!font_rom_attach(rom, FIRST_BYTES, REST_BYTES, &rest_in))
        std::exit(STATUS_REFUSED);
    if (!count_index()) {
        std::fputs("the font ROM is not the one of this program\n", stderr);
        std::exit(STATUS_REFUSED);
    }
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
    if (number >= FONT_ROM_FIRST_FILE_GLYPHS && !rest_in && !font_rom_wait_rest())
        std::exit(STATUS_REFUSED);
    return glyph;
}
