/*
 * Turns the written fixtures into values and pixels that a test can compare with a running zunbo.
 * Piece data is looked up in text blocks: a seed or a kind's letter names the block, and its
 * characters become kind numbers, cell offsets or a shade. The painting functions draw into a
 * screen image that the caller owns, clearing or filling the area before placing pictures where
 * old pixels could show through.
 */
#include "zunbo_fixtures.h"

#include <string>

#include "fixture_text.h"
#include "screen_check.h"
#include "text_picture.h"

// The place of a letter is its kind number, so the order must match the KIND_ constants: 'T' is at
// index 2, which is KIND_T.
static const char KIND_LETTERS[] = "IOTZSLJ";

static std::string fixture(const char* name)
{
    return std::string(ZUNBO_FIXTURES) + "/" + name;
}

std::vector<int16_t> piece_sequence(uint32_t seed, int16_t count)
{
    const std::vector<std::string>& rows = fixture_block(fixture("sequences.txt"), std::to_string(seed));
    std::vector<int16_t> kinds;
    for (char letter : rows.at(0))
        for (int16_t kind = 0; kind < 7; ++kind)
            if (letter == KIND_LETTERS[kind])
                kinds.push_back(kind);
    // This also cuts a longer row down to count.
    kinds.resize(static_cast<size_t>(count), -1);  // -1 past what is written down
    return kinds;
}

static const std::vector<std::string>& piece_rows(int16_t kind)
{
    return fixture_block(fixture("pieces.txt"), std::string(1, KIND_LETTERS[kind]));
}

std::vector<std::pair<int16_t, int16_t>> piece_cells(int16_t kind)
{
    std::vector<std::pair<int16_t, int16_t>> cells;
    const std::vector<std::string>& rows = piece_rows(kind);
    // The column gives dx and the row gives dy: a mark in column 2 of row 1 becomes (2, 1). Dots
    // are empty.
    for (size_t dy = 0; dy < rows.size(); ++dy)
        for (size_t dx = 0; dx < rows[dy].size(); ++dx)
            if (rows[dy][dx] != '.')
                cells.push_back({static_cast<int16_t>(dx), static_cast<int16_t>(dy)});
    return cells;
}

int16_t piece_shade(int16_t kind)
{
    for (const std::string& row : piece_rows(kind))
        for (char c : row)
            if (c != '.')
                return text_shade(c);
    // Reached only when the kind's rows hold nothing but dots.
    return -1;
}

void paint_preview(uint8_t* screen, int16_t kind)
{
    // The box is cleared first because previewed_kind paints one kind after another over the same
    // place.
    fill_region(screen, 174, 36, 234, 86, 0);
    paint_picture(screen, fixture("preview.txt"), std::string(1, KIND_LETTERS[kind]), 184, 46);
}

void paint_title(uint8_t* screen)
{
    fill_region(screen, 0, 0, 639, 239, 1);
    paint_picture(screen, fixture("title.txt"), "title", 320, 48);
    paint_picture(screen, fixture("title.txt"), "labels", 320, 128);
    paint_picture(screen, fixture("title.txt"), "next", 174, 20);
}

void paint_label(uint8_t* screen, int16_t x, int16_t y, const char* name)
{
    paint_picture(screen, fixture("labels.txt"), name, x, y);
}
