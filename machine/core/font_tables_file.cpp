// The font ROM of the wasm builds, read from the two files fontgen writes:
// the page fetches them (web/font_pre.js), the Node programs read them from
// beside themselves (web/font_node_pre.js). The first (the ASCII glyphs, the
// lead rows, the double-byte glyphs the games' screens draw and their map)
// is in before the program starts; the second (the other glyphs and the map
// of all the codes with one) comes after the first frame, and a glyph
// wanted before it has come waits for it, so every screen is the native one.
#include "font_tables.h"

#include "font_rom.h"
#include "power.h"

#include <emscripten.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int32_t TRAILS = FONT_ROM_LAST_TRAIL - FONT_ROM_FIRST_TRAIL + 1;
const int32_t SINGLE_GLYPH_BYTES = 16;
const int32_t FIRST_SINGLE_BYTES = FONT_ROM_FIRST_FILE_SINGLES * SINGLE_GLYPH_BYTES;
const int32_t LEAD_BYTES = 256;
const int32_t MAP_BYTES = FONT_ROM_LEADS * FONT_ROM_MAP_ROW_BYTES;
const int32_t GLYPH_BYTES = 32;
const int32_t FIRST_MAP_AT = FIRST_SINGLE_BYTES + LEAD_BYTES;
const int32_t FIRST_GLYPHS_AT = FIRST_MAP_AT + MAP_BYTES;
const int32_t FIRST_BYTES = FIRST_GLYPHS_AT + FONT_ROM_FIRST_FILE_GLYPHS * GLYPH_BYTES;
// The second file, where it lies in rom.
const int32_t REST_SINGLES_AT = FIRST_BYTES;
const int32_t REST_MAP_AT = REST_SINGLES_AT + (256 - FONT_ROM_FIRST_FILE_SINGLES) * SINGLE_GLYPH_BYTES;
const int32_t REST_GLYPHS_AT = REST_MAP_AT + MAP_BYTES;
const int32_t REST_BYTES = REST_GLYPHS_AT - FIRST_BYTES +
                           (FONT_ROM_DOUBLE_GLYPH_COUNT - FONT_ROM_FIRST_FILE_GLYPHS) * GLYPH_BYTES;

uint8_t rom[FIRST_BYTES + REST_BYTES];          // zeros until read: no bytes of the module
uint16_t glyph_index[FONT_ROM_LEADS * TRAILS];  // glyph numbers, counted from the files' maps
int32_t rest_in = 0;                            // set by the page once the second file is in
bool attached = false;
bool rest_counted = false;  // glyph_index has the second file's numbers too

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

static bool map_bit(int32_t map_at, int32_t row, int32_t trail)
{
    return rom[map_at + row * FONT_ROM_MAP_ROW_BYTES + trail / 8] >> (trail % 8) & 1;
}

// The glyphs are numbered file by file, in code order within each: the
// first file's after the blank one (0, for a code without a glyph), then the
// second's. Numbers the codes of one file's map; false when it numbers
// other glyphs than this program's.
static bool count_index(bool first)
{
    uint16_t next = first ? 1 : FONT_ROM_FIRST_FILE_GLYPHS;
    for (int32_t row = 0; row < FONT_ROM_LEADS; ++row)
        for (int32_t trail = 0; trail < TRAILS; ++trail) {
            bool in_first = map_bit(FIRST_MAP_AT, row, trail);
            if (first ? in_first : !in_first && map_bit(REST_MAP_AT, row, trail))
                glyph_index[row * TRAILS + trail] = next++;
        }
    return next == (first ? FONT_ROM_FIRST_FILE_GLYPHS : FONT_ROM_DOUBLE_GLYPH_COUNT);
}

static void refuse_rom()
{
    std::fputs("the font ROM is not the one of this program\n", stderr);
    std::exit(STATUS_REFUSED);
}

// The files given to rom, and the first's codes numbered, at the first glyph wanted.
static void attach()
{
    if (attached)
        return;
    if (!font_rom_attach(rom, FIRST_BYTES, REST_BYTES, &rest_in))
        std::exit(STATUS_REFUSED);
    if (!count_index(true))
        refuse_rom();
    attached = true;
}

// The second file in rom, its codes numbered: waited for when it has not come.
static void need_rest()
{
    attach();
    if (rest_counted)
        return;
    if (!rest_in && !font_rom_wait_rest())
        std::exit(STATUS_REFUSED);
    if (!count_index(false))
        refuse_rom();
    rest_counted = true;
}

const uint8_t* font_single_glyph(uint8_t code)
{
    attach();
    if (code < FONT_ROM_FIRST_FILE_SINGLES)
        return rom + code * SINGLE_GLYPH_BYTES;
    need_rest();
    return rom + REST_SINGLES_AT + (code - FONT_ROM_FIRST_FILE_SINGLES) * SINGLE_GLYPH_BYTES;
}

int32_t font_lead_row(uint8_t lead)
{
    attach();
    return int8_t(rom[FIRST_SINGLE_BYTES + lead]);
}

// A code of the first file is known without the second; any other (with a
// glyph or not) only from the second's map.
uint16_t font_double_index(int32_t row, int32_t trail_offset)
{
    attach();
    if (!map_bit(FIRST_MAP_AT, row, trail_offset))
        need_rest();
    return glyph_index[row * TRAILS + trail_offset];
}

const uint8_t* font_double_glyph(uint16_t number)
{
    attach();
    if (number < FONT_ROM_FIRST_FILE_GLYPHS)
        return rom + FIRST_GLYPHS_AT + number * GLYPH_BYTES;
    need_rest();
    return rom + REST_GLYPHS_AT + (number - FONT_ROM_FIRST_FILE_GLYPHS) * GLYPH_BYTES;
}
