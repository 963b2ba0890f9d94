// Reading the game's prompts off screen memory through the font service, so
// that the games need tell nothing of their state.
#include "touch_prompts.h"

#include "machine.h"
#include "shift_jis.h"

const int32_t GLYPH_ROWS = 16;
const int16_t INK_SHADE = 3;
const int16_t PAPER_SHADE = 0;

// One glyph cell of the given width at (x, y), ink where its bits are set.
static bool glyph_drawn(const uint8_t* glyph, int32_t width, int32_t x, int32_t y, const uint8_t* screen)
{
    // A cell reaching past an edge counts as not drawn, which also keeps the reads below inside
    // the screen.
    if (x < 0 || y < 0 || x + width > SCREEN_WIDTH || y + GLYPH_ROWS > SCREEN_HEIGHT)
        return false;
    int32_t row_bytes = width / 8;
    for (int32_t row = 0; row < GLYPH_ROWS; ++row)
        for (int32_t column = 0; column < width; ++column) {
            // The top bit is the leftmost dot: column 10 of a 16-wide glyph is bit 0x20 of its
            // row's second byte.
            bool ink = glyph[row * row_bytes + column / 8] & (0x80 >> (column % 8));
            // Paper must match as well as ink, so a glyph with extra dots, or one in a middle
            // shade, fails.
            if (screen_shade_at(screen, x + column, y + row) != (ink ? INK_SHADE : PAPER_SHADE))
                return false;
        }
    return true;
}

bool touch_prompt_up(const TouchPrompt& prompt, const uint8_t* screen)
{
    GlyphReader single = machine_font_reader(1, 8, GLYPH_ROWS);
    GlyphReader double_byte = machine_font_reader(0, 16, GLYPH_ROWS);
    if (!single || !double_byte)
        return false;
    // Room for the larger cell: 16 rows of 2 bytes.
    uint8_t glyph[32];
    int32_t x = prompt.x;
    for (const uint8_t* at = reinterpret_cast<const uint8_t*>(prompt.words); *at; ++at) {
        int32_t width = 8;
        // A lead byte just before the terminator is read as a single, so the loop cannot step over
        // the end.
        if (shift_jis_lead_byte(*at) && at[1]) {
            double_byte(static_cast<uint16_t>(at[0] << 8 | at[1]), glyph);
            width = 16;
            ++at;
        } else {
            single(*at, glyph);
        }
        if (!glyph_drawn(glyph, width, x, prompt.y, screen))
            return false;
        x += width;
    }
    return true;
}

int32_t touch_prompts_up(const GameTouch& touch, const uint8_t* screen, const TouchPrompt** up,
                         int32_t room)
{
    int32_t count = 0;
    // The table ends at an entry with null words.
    for (const TouchPrompt* prompt = touch.prompts; prompt->words && count < room; ++prompt)
        if (touch_prompt_up(*prompt, screen))
            up[count++] = prompt;
    return count;
}

int16_t touch_keys(const GameTouch& game, const uint8_t* screen, const Touch& touch, const char** keys)
{
    // One slot is enough: any prompt up silences the touch, and the search stops at the first.
    const TouchPrompt* up[1];
    if (touch_prompts_up(game, screen, up, 1) > 0)
        return 0;
    return game.keys(touch, keys);
}
