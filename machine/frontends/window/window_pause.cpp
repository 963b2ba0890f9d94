// The window's pause: the machine's clock stops with the window's focus and
// while the help sheet is up, the screen brought up to date first, so the
// paused picture is the screen memory, dimmed under the overlay; the title
// says so. Notices pass over the picture for a few seconds.
#include "window.h"
#include "frontend.h"
#include "key_repeat.h"

#include <cstdio>

const uint64_t NOTICE_NS = 3000000000ull;   // how long a notice stays up

static bool paused = false;           // the machine's clock stopped: focus lost or help shown
static bool focus_lost = false;
static bool help_shown = false;
static uint64_t notice_until = 0;     // a notice is up until then, 0 for none
static char notice_text[128];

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

static void set_title()
{
    std::string title = program_invocation_short_name;
    if (help_shown)
        title += " (paused: any key goes on)";
    else if (paused)
        title += " (paused: click to go on)";
    SDL_SetWindowTitle(window_sdl(), title.c_str());
}

// The overlay for the state the window is in, drawn afresh: the help sheet,
// else the paused line, else a notice; the screen is dimmed while paused.
static void show_overlays()
{
    overlay_clear();
    if (help_shown)
        window_sheet_show();
    else if (focus_lost)
        overlay_paused_line("Paused: click the window to go on");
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
    set_title();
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
    update_pause();
}

void window_set_focus_lost(bool lost)
{
    if (focus_lost == lost)
        return;
    focus_lost = lost;
    update_pause();
}
