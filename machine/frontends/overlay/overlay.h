// The overlay: boxes of text a frontend draws over the picture (the help
// sheet, the paused line, notices), held as picture pixels of their own and
// stamped by the frontend over its picture; never into screen memory, so
// screen dumps stay the program's screen. Text is Shift-JIS in the font
// ROM's glyphs. It needs no window: the window and the page both use it.
#pragma once
#include "game_face.h"
#include "palette.h"

#include <cstdint>
#include <string>
#include <vector>

const int32_t OVERLAY_CHAR_WIDTH = 8;
const int32_t OVERLAY_LINE_HEIGHT = 16;
const int32_t OVERLAY_MAX_BOXES = 4;

struct OverlayBox {
    int32_t x, y, width, height;
};

// A shade's colour in the picture of a paused machine, dimmed under the overlay.
ShadeColour overlay_dimmed(const ShadeColour& colour);

void overlay_clear();
bool overlay_shown();
// A light box with a dark edge; text is drawn dark on it.
void overlay_box(int32_t x, int32_t y, int32_t width, int32_t height);
void overlay_text(int32_t x, int32_t y, const char* text);
// The boxes up now, and the shade (0 to 3) of each picture pixel in them.
int32_t overlay_box_count();
const OverlayBox& overlay_box_at(int32_t index);
uint8_t overlay_shade(int32_t x, int32_t y);

// What the overlay says: the game's key sheet from its face with the
// frontend's own lines below (null-ended; HELP_PAD_LINE among them stands for
// the line of what the face's pad buttons send), the line of a paused
// machine, a passing notice.
extern const char HELP_PAD_LINE[];
void overlay_help_sheet(const GameFace& face, const char* const* frontend_lines);
// A sheet of lines as the help sheet is laid out, the first its title.
void overlay_sheet(const std::vector<std::string>& lines);
std::vector<std::string> help_sheet_lines(const GameFace& face, const char* const* frontend_lines);
void overlay_paused_line(const char* text);
void overlay_notice(const char* text);
