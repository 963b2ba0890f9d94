// The picture in the window: screen memory turned into window surface pixels
// at a whole-number scale, redrawn only where the shown bytes changed.
#include "window.h"
#include "window_draw.h"
#include "machine.h"
#include "screen_changes.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

static SDL_Surface* surface = nullptr;
static int32_t scale = 1;
static int32_t left = 0;
static int32_t top = 0;
static const ShadeColour* colours = LCD_PALETTE;
static bool dimmed_now = false;       // the screen shown dimmed (a paused machine)
static uint32_t shade_pixels[4];      // the window pixel of each shade, for the overlay
static uint32_t byte_pixels[256][4];  // the four window pixels of each screen byte
static ScreenCopy presented;

// The pixel values of the shades, and of every screen byte, dimmed or not.
static void map_palette(bool dimmed)
{
    uint32_t shade_pixel[4];
    for (int32_t shade = 0; shade < 4; ++shade) {
        const ShadeColour& colour = colours[shade];
        const ShadeColour shown = dimmed ? overlay_dimmed(colour) : colour;
        shade_pixels[shade] = SDL_MapRGB(surface->format, colour.red, colour.green, colour.blue);
        shade_pixel[shade] = SDL_MapRGB(surface->format, shown.red, shown.green, shown.blue);
    }
    screen_byte_pixels(shade_pixel, byte_pixels);
}

static int32_t scale_for(int32_t width, int32_t height)
{
    int32_t across = width / SCREEN_WIDTH;
    int32_t down = height / SCREEN_HEIGHT;
    return across < down ? across : down;
}

// The largest whole scale that fits, centred; 0 when not even 1 fits.
static void fit_layout()
{
    scale = scale_for(surface->w, surface->h);
    left = (surface->w - SCREEN_WIDTH * scale) / 2;
    top = (surface->h - SCREEN_HEIGHT * scale) / 2;
}

// Pixels of other than four bytes take the low bytes of the pixel value
// (little-endian hosts).
static void put_pixel_bytes(uint8_t* at, uint32_t pixel, int32_t bytes_per_pixel)
{
    std::memcpy(at, &pixel, static_cast<size_t>(bytes_per_pixel));
}

// Four-byte pixels written a word at a time: the first picture waits on this.
static uint8_t* draw_words(uint8_t* at, const uint8_t* row, const ScreenBand& band)
{
    uint32_t* end = window_row_words(reinterpret_cast<uint32_t*>(at), row, band.first_byte,
                                     band.last_byte, byte_pixels, scale);
    return reinterpret_cast<uint8_t*>(end);
}

// One shown row's bytes of the band, each pixel repeated scale times across
// and the result copied scale times down.
static void draw_row(const uint8_t* row, int32_t y, const ScreenBand& band)
{
    int32_t bpp = surface->format->BytesPerPixel;
    uint8_t* line = static_cast<uint8_t*>(surface->pixels) + (top + y * scale) * surface->pitch +
                    (left + band.first_byte * 4 * scale) * bpp;
    uint8_t* at = line;
    if (bpp == 4) {
        at = draw_words(at, row, band);
    } else {
        for (int32_t byte = band.first_byte; byte <= band.last_byte; ++byte)
            for (int32_t pixel = 0; pixel < 4; ++pixel)
                for (int32_t copy = 0; copy < scale; ++copy, at += bpp)
                    put_pixel_bytes(at, byte_pixels[row[byte]][pixel], bpp);
    }
    size_t length = static_cast<size_t>(at - line);
    for (int32_t copy = 1; copy < scale; ++copy)
        std::memcpy(line + copy * surface->pitch, line, length);
}

// Draws the band from screen memory and remembers it as presented.
static SDL_Rect draw_band(const ScreenBand& band)
{
    const uint8_t* screen = machine_screen();
    SDL_LockSurface(surface);
    for (int32_t y = band.first_row; y <= band.last_row; ++y)
        draw_row(screen + y * SCREEN_ROW_BYTES, y, band);
    screen_copy_band(presented, screen, band);
    SDL_UnlockSurface(surface);
    SDL_Rect rect = {left + band.first_byte * 4 * scale, top + band.first_row * scale,
                     (band.last_byte - band.first_byte + 1) * 4 * scale,
                     (band.last_row - band.first_row + 1) * scale};
    return rect;
}

// A new surface's pages are made in one call, not faulted in one by one as
// the first picture is drawn: most of that drawing's time otherwise.
static void prefault_surface()
{
#ifdef MADV_POPULATE_WRITE
    uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t first = reinterpret_cast<uintptr_t>(surface->pixels) & ~(page - 1);
    uintptr_t end = reinterpret_cast<uintptr_t>(surface->pixels) +
                    static_cast<uintptr_t>(surface->pitch) * static_cast<uintptr_t>(surface->h);
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

// Black around the picture; the picture itself is drawn over at once.
static void fill_margins()
{
    uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    if (scale == 0) {
        SDL_FillRect(surface, nullptr, black);
        return;
    }
    int32_t width = SCREEN_WIDTH * scale, height = SCREEN_HEIGHT * scale;
    const SDL_Rect margins[4] = {
        {0, 0, surface->w, top},
        {0, top + height, surface->w, surface->h - top - height},
        {0, top, left, height},
        {left + width, top, surface->w - left - width, height},
    };
    for (const SDL_Rect& margin : margins)
        if (margin.w > 0 && margin.h > 0)
            SDL_FillRect(surface, &margin, black);
}

// One overlay box into the surface at the picture's scale and place.
static void draw_overlay_box(const OverlayBox& box)
{
    int32_t bpp = surface->format->BytesPerPixel;
    for (int32_t row = box.y; row < box.y + box.height; ++row) {
        uint8_t* line = static_cast<uint8_t*>(surface->pixels) + (top + row * scale) * surface->pitch +
                        (left + box.x * scale) * bpp;
        uint8_t* at = line;
        for (int32_t column = box.x; column < box.x + box.width; ++column)
            for (int32_t copy = 0; copy < scale; ++copy, at += bpp)
                put_pixel_bytes(at, shade_pixels[overlay_shade(column, row)], bpp);
        for (int32_t copy = 1; copy < scale; ++copy)
            std::memcpy(line + copy * surface->pitch, line, static_cast<size_t>(at - line));
    }
}

static void overlay_draw()
{
    if (!overlay_box_count() || scale == 0)
        return;
    SDL_LockSurface(surface);
    for (int32_t index = 0; index < overlay_box_count(); ++index)
        draw_overlay_box(overlay_box_at(index));
    SDL_UnlockSurface(surface);
}

// Everything: black round the picture, the screen, the overlay.
static void draw_all(SDL_Window* window)
{
    map_palette(dimmed_now);
    fill_margins();
    if (scale > 0)
        draw_band(WHOLE_SCREEN);
    overlay_draw();
    SDL_UpdateWindowSurface(window);
}

int16_t window_picture_attach(SDL_Window* window, const ShadeColour* palette)
{
    surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel < 2)
        return 0;
    colours = palette;
    fit_layout();
    prefault_surface();
    draw_all(window);
    window_put_attach(window, surface);  // after the picture: it asks the server about the window
    return 1;
}

// A surface lost with a change of size comes back with the next attach.
void window_picture_redraw(SDL_Window* window, bool dimmed)
{
    dimmed_now = dimmed;
    if (surface)
        draw_all(window);
}

// Draws the changed band, if any, into the surface.
static int16_t draw_changes(SDL_Rect& rect)
{
    ScreenBand band = screen_changes(presented, machine_screen());
    if (band.first_row < 0 || !surface || scale == 0)
        return 0;
    rect = draw_band(band);
    return 1;
}

bool window_picture_changed()
{
    return screen_changes(presented, machine_screen()).first_row >= 0;
}

int16_t window_picture_present_changes(SDL_Window* window)
{
    SDL_Rect rect;
    if (!draw_changes(rect))
        return 0;
    if (overlay_shown()) {  // a notice over a running program stays on top
        overlay_draw();
        SDL_UpdateWindowSurface(window);
        return 1;
    }
    if (!window_put_rect(rect))
        SDL_UpdateWindowSurfaceRects(window, &rect, 1);
    return 1;
}

void window_picture_present_all(SDL_Window* window)
{
    SDL_Rect rect;
    draw_changes(rect);
    SDL_UpdateWindowSurface(window);
}

bool window_picture_point(int32_t x, int32_t y, int32_t& picture_x, int32_t& picture_y)
{
    if (scale == 0 || x < left || y < top)
        return false;
    picture_x = (x - left) / scale;
    picture_y = (y - top) / scale;
    return picture_x < SCREEN_WIDTH && picture_y < SCREEN_HEIGHT;
}
