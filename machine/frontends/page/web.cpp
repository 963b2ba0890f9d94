// The page frontend: screen memory into the page's canvas, the page's keys
// into the keyboard buffer. The program's one thread gives way to the
// browser whenever the core waits (Asyncify), so the page never blocks; the
// page (web/page_game.js) supplies the Module.web* functions called here.
#include "frontend.h"
#include "key_repeat.h"
#include "machine.h"
#include "overlay.h"
#include "pace.h"
#include "palette.h"
#include "screen_changes.h"
#include "screen_layout.h"
#include "script_run.h"
#include "settings.h"
#include "touch_prompts.h"
#include "web_face.h"
#include "web_keys.h"
#include "web_wake.h"

#include <emscripten.h>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

const double HELP_LOOK_MS = 100.0;
const int32_t NAME_BYTES = 32;   // the longest name the page gives, a swipe's
const uint32_t PAGE_SOURCE = 1;  // the page's held key, to the key repeat

static uint32_t byte_pixels[256][4];                    // RGBA words of a byte's four pixels
static uint32_t shade_pixels[SCREEN_SHADES];            // the overlay's shades, never dimmed
static uint32_t picture[SCREEN_HEIGHT * SCREEN_WIDTH];  // the canvas's RGBA
static ScreenCopy presented;
static bool picture_valid = false;
static int32_t grey_shown = -1;
static WebWake wake_plan = {};
static bool help_shown = false;
static std::string prompts_told;             // the prompts up, as last told to the page
static char touch_waiting[NAME_BYTES] = "";  // a touch held until the game has read every key before it
static double rate = 1.0;  // machine time a second of real time (a replay shown faster)
static uint64_t rate_from_real = 0;
static uint64_t rate_from_clock = 0;

static const char* const PAGE_LINES[] = {
    "F1, Help      this sheet            Touch screen: the keys by the picture",
    HELP_PAD_LINE,
    "Leaving the page pauses; a click or a key goes on.",
};
const int32_t OWN_KEYS_LINE_BYTES = 128;

// The rows from top that changed, RGBA, into the canvas's rows from top.
// clang-format off
EM_JS(void, page_put_picture, (const uint32_t* pixels, int32_t width, int32_t top, int32_t rows), {
    Module.webPutPicture(HEAPU8.subarray(pixels + top * width * 4, pixels + (top + rows) * width * 4), top, rows);
});
// The next key the page took, by name, into buffer; 0 when none waits.
EM_JS(int32_t, page_next_key, (char* buffer, int32_t size), {
    var name = Module.webNextKey();
    if (name === null)
        return 0;
    stringToUTF8(name, buffer, size);
    return 1;
});
// 1 while the key the page last gave is held down (the machine repeats it).
EM_JS(int32_t, page_key_held, (), { return Module.webKeyHeld && Module.webKeyHeld() ? 1 : 0; });
// The game's keys from its face, for the page's touch keys.
EM_JS(void, page_face, (const char* face), {
    if (Module.webFace)
        Module.webFace(UTF8ToString(face));
});
// The prompts up on the screen, whose keys the page shows while they are.
EM_JS(void, page_prompts, (const char* text), {
    if (Module.webPrompts)
        Module.webPrompts(UTF8ToString(text));
});
// 1 while the page asks for the plain greys.
EM_JS(int32_t, page_grey, (), { return Module.webGrey() ? 1 : 0; });
// How fast the page wants the machine's time to run (1: real time).
EM_JS(double, page_rate, (), { return Module.webRate ? Module.webRate() : 1; });
EM_JS(void, page_help, (int32_t shown), {
    if (Module.webHelp)
        Module.webHelp(shown);
});
EM_JS(void, page_closed, (), { Module.webClosed(); });
// The line of the help sheet that names the player's own keys (the page's Keys dialog), or "".
EM_JS(void, page_own_keys_line, (char* buffer, int32_t size), {
    stringToUTF8(Module.webOwnKeys ? Module.webOwnKeys() : "", buffer, size);
});
// The machine holds a line up (1: a tap on the picture answers it with Enter) or takes it away (0).
EM_JS(void, page_offer, (int32_t tap_answers), {
    if (Module.webOffer)
        Module.webOffer(tap_answers);
});
// Resolves after ms, at once when a key comes, and only once the page is
// shown again when it is paused; 1 when it was paused (pageAwait: page_pre.js).
EM_JS(int32_t, page_sleep, (double ms), {
    return pageAwait(function() { return Module.webSleep(ms); });
});
// clang-format on

// The pace's clock: real time at the page's rate.
static uint64_t web_clock()
{
    uint64_t real = machine_now();
    return rate_from_clock + static_cast<uint64_t>(double(real - rate_from_real) * rate);
}

static void follow_rate()
{
    double wanted = page_rate();
    if (wanted == rate || !(wanted > 0))
        return;
    rate_from_clock = web_clock();
    rate_from_real = machine_now();
    rate = wanted;
}

static uint32_t rgba(const ShadeColour& colour)
{
    return 0xFF000000u | uint32_t(colour.blue) << 16 | uint32_t(colour.green) << 8 |
           uint32_t(colour.red);
}

// The screen's shades, dimmed under the help sheet, and the overlay's own.
static void map_palette(const ShadeColour* palette, bool dimmed)
{
    uint32_t shade_pixel[SCREEN_SHADES];
    for (int32_t shade = 0; shade < SCREEN_SHADES; ++shade) {
        shade_pixel[shade] = rgba(dimmed ? overlay_dimmed(palette[shade]) : palette[shade]);
        shade_pixels[shade] = rgba(palette[shade]);
    }
    screen_byte_pixels(shade_pixel, byte_pixels);
    picture_valid = false;
}

// The overlay's boxes over the picture; screen memory is never touched.
static void stamp_overlay()
{
    for (int32_t index = 0; index < overlay_box_count(); ++index) {
        const OverlayBox& box = overlay_box_at(index);
        for (int32_t y = box.y; y < box.y + box.height; ++y)
            for (int32_t x = box.x; x < box.x + box.width; ++x)
                picture[y * SCREEN_WIDTH + x] = shade_pixels[overlay_shade(x, y)];
    }
}

static void tell_prompts(const uint8_t* screen)
{
    const char* prompts = web_prompt_text(screen);
    if (prompts_told == prompts)
        return;
    prompts_told = prompts;
    page_prompts(prompts);
}

// Redraws the canvas when the shown bytes changed since the last time; true
// when it did.
static bool present()
{
    int32_t grey = page_grey();
    if (grey != grey_shown) {
        map_palette(grey ? GREY_PALETTE : LCD_PALETTE, help_shown);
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
    if (changed) {
        stamp_overlay();
        page_put_picture(picture, SCREEN_WIDTH, band.first_row, band.last_row - band.first_row + 1);
        tell_prompts(screen);
    }
    return changed;
}

// The sheet up or down: the screen dimmed under it or not, drawn afresh.
static void set_help(bool shown)
{
    help_shown = shown;
    key_repeat_stop();
    overlay_clear();
    char own_keys[OWN_KEYS_LINE_BYTES];
    page_own_keys_line(own_keys, sizeof own_keys);
    std::vector<const char*> lines(std::begin(PAGE_LINES), std::end(PAGE_LINES));
    if (own_keys[0])
        lines.push_back(own_keys);
    lines.push_back(nullptr);
    if (shown)
        overlay_help_sheet(GAME_FACE, lines.data());
    grey_shown = -1;
    present();
    page_help(shown ? 1 : 0);
}

// The game is paused while the sheet is up: the thread waits here, in the
// browser's time, until a key closes it; that key does nothing else.
static void show_help()
{
    set_help(true);
    char name[NAME_BYTES];
    bool closed = false;
    while (!closed) {
        page_sleep(HELP_LOOK_MS);
        while (page_next_key(name, sizeof name))
            closed = true;
    }
    set_help(false);
    machine_reset_pace();
    web_wake_restart(wake_plan, web_clock());
}

static void post_key(uint16_t key)
{
    machine_post_key(key);
    web_wake_key(wake_plan, web_clock());
}

static void post_named(const char* name)
{
    uint16_t key = web_key_value(name);
    if (key)
        post_key(key);
}

// A key of the page pressed: to the program, and held while the page says
// so, for the machine's repeat, as in the window.
static void press_named(const char* name)
{
    uint16_t key = web_key_value(name);
    if (key)
        post_key(key);
    key_repeat_press(PAGE_SOURCE, key, machine_now());
}

// A touch's keys, from the face and the screen as the game left them.
static void post_touch(const Touch& touch)
{
    const char* keys[TOUCH_MAX_KEYS];
    int16_t count = touch_keys(GAME_TOUCH, machine_screen(), touch, keys);
    for (int16_t i = 0; i < count; ++i)
        post_named(keys[i]);
}

// A touch waits, and the keys after it, until the game has read every key
// before it: what it stands for depends on what they did.
static bool take_touch(const char* name)
{
    Touch touch;
    if (!web_touch_of(name, touch))
        return false;
    if (machine_keys_waiting() > 0) {
        std::strcpy(touch_waiting, name);
        return true;
    }
    post_touch(touch);
    return true;
}

// The page names its keys as the key scripts do ("help" is the sheet's),
// its touches as web_keys.h says; the value comes from the one table. The
// key last pressed repeats while the page says it is held.
static void web_pump()
{
    char name[NAME_BYTES];
    if (touch_waiting[0]) {
        if (machine_keys_waiting() > 0)
            return;
        std::strcpy(name, touch_waiting);
        touch_waiting[0] = 0;
        take_touch(name);
    }
    while (!touch_waiting[0] && page_next_key(name, sizeof name)) {
        if (std::strcmp(name, "help") == 0)
            show_help();
        else if (!take_touch(name))
            press_named(name);
    }
    if (!page_key_held())
        key_repeat_release(PAGE_SOURCE);
    uint16_t repeated = key_repeat_due(machine_now(), machine_keys_waiting() == 0);
    if (repeated)
        post_key(repeated);
}

// A held key's repeat wakes the page at its moment, which the repeat keeps in real time.
static uint64_t repeat_wake(uint64_t wake, uint64_t now)
{
    uint64_t at = key_repeat_next();
    if (!at)
        return wake;
    uint64_t real = machine_now();
    uint64_t soon = now + (at > real ? static_cast<uint64_t>(double(at - real) * rate) : 0);
    return soon < wake ? soon : wake;
}

// Draws, then gives the thread to the browser until the deadline or a key;
// a key that woke it is taken in at once, so the next frame shows it. It
// sleeps on past the deadline as web_wake_plan says (to the next frame, or
// longer while the picture stands still) and tells the pace so; the machine
// makes the time up on waking, and a key still wakes it at once.
static void web_wait_until(uint64_t deadline)
{
    bool changed = present();
    uint64_t now = web_clock();
    wake_plan.scripted = script_running();
    uint64_t wake = web_wake_plan(wake_plan, now, deadline, changed, machine_keys_waiting() > 0);
    wake = repeat_wake(wake, now);
    machine_pace_sleeps_until(wake);
    // Faster than real time (a replay shown faster), the sleeps are shorter too.
    bool paused = page_sleep(wake > now ? double(wake - now) / NS_PER_MS / rate : 0.0) != 0;
    follow_rate();
    if (paused) {
        key_repeat_stop();
        machine_reset_pace();
        web_wake_restart(wake_plan, web_clock());
    }
    web_pump();
}

// The machine's line over the picture (a game left unfinished offered, or
// waiting for the next key once it is back); screen memory is untouched.
static void web_hold_line(const char* text, uint16_t click_key)
{
    overlay_clear();
    if (text)
        overlay_paused_line(text);
    picture_valid = false;
    present();
    page_offer(text && click_key ? 1 : 0);
}

static void web_close()
{
    present();
    page_closed();
}

static int16_t web_open(const MachineSettings& settings)
{
    key_repeat_set_timing(settings.window.repeat_delay_ms, settings.window.repeat_hz);
    page_face(web_face_text());
    rate_from_real = rate_from_clock = machine_now();
    pace_set_clock(web_clock);
    machine_reset_pace();
    return 1;
}

extern const Frontend FRONTEND_WEB;
const Frontend FRONTEND_WEB = {"web",     web_open, web_pump,     web_wait_until,
                               web_close, nullptr,  web_hold_line};
