// zunbo by touch: a swipe left or right shifts the piece a column for each
// column's width the finger went, a swipe down drops it, a tap turns it.
#include "game_touch.h"

#include "game.h"
#include "well.h"

static const TouchPrompt PROMPTS[] = {
    {TEXT_QUIT, MESSAGE_X, MESSAGE_Y, "q"},  // the Esc menu
    {TEXT_RESTART, MESSAGE_X, MESSAGE_Y + MESSAGE_LINE, "s"},
    {TEXT_CONTINUE, MESSAGE_X, MESSAGE_Y + 2 * MESSAGE_LINE, "esc"},
    {TEXT_NEW_GAME, MESSAGE_X, MESSAGE_Y + MESSAGE_LINE, "s"},  // game over
    {TEXT_QUIT, MESSAGE_X, MESSAGE_Y + 2 * MESSAGE_LINE, "q"},
    {nullptr, 0, 0, nullptr},
};

// Columns for a sideways swipe: the nearest whole number of cells, at least one.
static int16_t swipe_columns(int16_t distance)
{
    int16_t columns = static_cast<int16_t>((distance + CELL_PITCH / 2) / CELL_PITCH);
    if (columns < 1)
        return 1;
    return columns < WELL_COLUMNS ? columns : static_cast<int16_t>(WELL_COLUMNS - 1);
}

static int16_t touch_keys(const Touch& touch, const char** keys)
{
    if (!touch.swipe) {
        keys[0] = "up";
        return 1;
    }
    int16_t across = static_cast<int16_t>(touch.dx < 0 ? -touch.dx : touch.dx);
    int16_t down = static_cast<int16_t>(touch.dy < 0 ? -touch.dy : touch.dy);
    if (down > across) {
        if (touch.dy < 0)
            return 0;
        keys[0] = "space";
        return 1;
    }
    int16_t columns = swipe_columns(across);
    for (int16_t i = 0; i < columns; ++i)
        keys[i] = touch.dx < 0 ? "left" : "right";
    return columns;
}

// The well, the next piece and the counters.
const GameTouch GAME_TOUCH = {{WELL_LEFT - 4, WELL_TOP - 4, 368, 208}, PROMPTS, touch_keys};
