// The window's pause: the machine's clock stops with the window's focus and
// while the help sheet is up, the screen brought up to date first, so the
// paused picture is the screen memory, dimmed under the overlay; the title
// says so. Notices pass over the picture for a few seconds; the machine's
// held line stays until it is taken away.
#include "window.h"
#include "frontend.h"
#include "key_repeat.h"

#include <cstdio>

const uint64_t NOTICE_NS = 3000000000ull;  // how long a notice stays up

static bool paused = false;  // the machine's clock stopped: focus lost or help shown
static bool focus_lost = false;
static bool help_shown = false;
static uint64_t notice_until = 0;  // a notice is up until then, 0 for none
static char notice_text[128];
static char held_text[128];          // a line held up by the machine, empty for none
static uint16_t held_click_key = 0;  // what a click on it posts

bool window_paused()
{
    return paused;
}

bool window_help_shown()
{
    return help_shown;
}

uint64_t window_notice_until()
{
    return notice_until;
}

void window_set_title()
{
    std::string title = program_invocation_short_name;
    if (help_shown)
        title += " (paused: any key goes on)";
    else if (paused)
        title += " (paused: click to go on)";
    else
        title += " (F1: help)";
    SDL_SetWindowTitle(window_sdl(), title.c_str());
}

// The overlay for the state the window is in, drawn afresh: the help sheet,
// else the paused line, else a notice; the screen is dimmed while paused.
static void show_overlays()
{
    overlay_clear();
    if (help_shown && keys_sheet_shown())
        overlay_keys_sheet();
    else if (help_shown)
        window_sheet_show();
    else if (focus_lost)
        overlay_paused_line("Paused: click the window to go on");
    else if (held_text[0])
        overlay_paused_line(held_text);
    else if (notice_until)
        overlay_notice(notice_text);
    window_picture_redraw(window_sdl(), paused);
}

void window_show_notice(const std::string& text)
{
    std::snprintf(notice_text, sizeof notice_text, "%s", text.c_str());
    notice_until = machine_now() + NOTICE_NS;
    show_overlays();
}

void window_notice_timer(uint64_t now)
{
    if (notice_until && now >= notice_until) {
        notice_until = 0;
        show_overlays();
    }
}

static void update_pause()
{
    bool was_paused = paused;
    if (!was_paused)
        window_picture_present_changes(window_sdl());
    paused = focus_lost || help_shown;
    window_wake_presented(machine_now(), false);
    key_repeat_stop();
    notice_until = 0;
    window_set_title();
    show_overlays();
    if (was_paused && !paused)
        machine_reset_pace();
}

void window_show_help()
{
    help_shown = true;
    update_pause();
}

void window_close_help()
{
    help_shown = false;
    keys_sheet_close();
    update_pause();
}

void window_set_focus_lost(bool lost)
{
    if (focus_lost == lost)
        return;
    focus_lost = lost;
    update_pause();
}

// Drawn afresh: the help sheet's and the player's keys' changes show at once.
void window_show_overlays()
{
    show_overlays();
}

void window_hold_line(const char* text, uint16_t click_key)
{
    std::snprintf(held_text, sizeof held_text, "%s", text ? text : "");
    held_click_key = click_key;
    if (window_sdl())
        show_overlays();
}

// A click on the machine's held line (its one box) answers it.
void window_on_click(int32_t x, int32_t y)
{
    int32_t at_x = 0, at_y = 0;
    if (!held_text[0] || !held_click_key || paused || overlay_box_count() != 1 ||
        !window_picture_point(x, y, at_x, at_y))
        return;
    const OverlayBox& box = overlay_box_at(0);
    if (at_x >= box.x && at_x < box.x + box.width && at_y >= box.y && at_y < box.y + box.height) {
        machine_post_key(held_click_key);
        window_wake_key(machine_now());
    }
}
