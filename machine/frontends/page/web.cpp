// The page frontend: screen memory into the page's canvas, the page's keys
// into the keyboard buffer. The program's one thread gives way to the
// browser whenever the core waits (Asyncify), so the page never blocks; the
// page (web/page.js) supplies the Module.web* functions called here.
#include "frontend.h"
#include "machine.h"
#include "palette.h"
#include "screen_changes.h"
#include "screen_layout.h"
#include "web_keys.h"

#include <emscripten.h>
#include <cstring>

static uint32_t byte_pixels[256][4];                       // RGBA words of a byte's four pixels
static uint32_t picture[SCREEN_HEIGHT * SCREEN_WIDTH];   // the canvas's RGBA
static ScreenCopy presented;
static bool picture_valid = false;
static int32_t grey_shown = -1;

EM_JS(void, page_put_picture, (const uint32_t* pixels, int32_t width, int32_t height), {
    Module.webPutPicture(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});
// The next key the page took, by name, into buffer; 0 when none waits.
EM_JS(int32_t, page_next_key, (char* buffer, int32_t size), {
    var name = Module.webNextKey();
    if (name === null)
        return 0;
    stringToUTF8(name, buffer, size);
    return 1;
});
// 1 while the page asks for the plain greys.
EM_JS(int32_t, page_grey, (), { return Module.webGrey() ? 1 : 0; });
EM_JS(void, page_closed, (), { Module.webClosed(); });
// Resolves after ms, at once when a key comes, and only once the page is
// shown again when it is paused; 1 when it was paused.
EM_ASYNC_JS(int32_t, page_sleep, (double ms), { return await Module.webSleep(ms); });

static void map_palette(const ShadeColour* palette)
{
    uint32_t shade_pixel[SCREEN_SHADES];
    for (int32_t shade = 0; shade < SCREEN_SHADES; ++shade)
        shade_pixel[shade] = 0xFF000000u | uint32_t(palette[shade].blue) << 16 |
                             uint32_t(palette[shade].green) << 8 | palette[shade].red;
    screen_byte_pixels(shade_pixel, byte_pixels);
    picture_valid = false;
}

// Redraws the canvas when the shown bytes changed since the last time; true
// when it did.
static bool present()
{
    int32_t grey = page_grey();
    if (grey != grey_shown) {
        map_palette(grey ? GREY_PALETTE : LCD_PALETTE);
        grey_shown = grey;
    }
    const uint8_t* screen = machine_screen();
    ScreenBand band = picture_valid ? screen_changes(presented, screen) : WHOLE_SCREEN;
    bool changed = band.first_row >= 0;
    for (int32_t y = band.first_row; changed && y <= band.last_row; ++y) {
        const uint8_t* row = screen + y * SCREEN_ROW_BYTES;
        uint32_t* out = picture + y * SCREEN_WIDTH + band.first_byte * SCREEN_PIXELS_PER_BYTE;
        for (int32_t byte = band.first_byte; byte <= band.last_byte; ++byte, out += 4)
            std::memcpy(out, byte_pixels[row[byte]], sizeof byte_pixels[0]);
    }
    screen_copy_band(presented, screen, band);
    picture_valid = true;
    if (changed)
        page_put_picture(picture, SCREEN_WIDTH, SCREEN_HEIGHT);
    return changed;
}

// The page names its keys as the key scripts do; the value comes from the
// one table.
static void web_pump()
{
    char name[16];
    while (page_next_key(name, sizeof name)) {
        uint16_t key = web_key_value(name);
        if (key)
            machine_post_key(key);
    }
}

// Draws, then gives the thread to the browser until the deadline or a key;
// a key that woke it is taken in at once, so the next frame shows it. Like
// the window it sleeps on to its next frame, and longer while the picture
// stands still; the machine catches up on waking, well inside the pace's
// slip, and a key still wakes it at once.
static void web_wait_until(uint64_t deadline)
{
    const double FRAME_MS = 1000.0 / 60;
    const double STILL_MS = 40.0;
    bool changed = present();
    uint64_t now = machine_now();
    double ms = deadline > now ? double(deadline - now) / NS_PER_MS : 0.0;
    double least = changed ? FRAME_MS : STILL_MS;
    if (page_sleep(ms > least ? ms : least))
        machine_reset_pace();
    web_pump();
}

static void web_close()
{
    present();
    page_closed();
}

extern const Frontend FRONTEND_WEB;
const Frontend FRONTEND_WEB = {"web", nullptr, web_pump, web_wait_until, web_close, nullptr};
