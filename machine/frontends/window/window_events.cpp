// SDL's events: keys and pad buttons into the keyboard buffer and the key
// repeat, the machine's own keys (F1 the help sheet, F11 and Alt+Enter full
// screen, F12 a screenshot), and the window's own changes.
#include "window.h"
#include "frontend.h"
#include "key_repeat.h"
#include "pc_keys.h"

const uint32_t PAD_SOURCE = 0x10000;  // pad buttons apart from scan codes in the repeat

enum LastPress { PRESS_NONE, PRESS_FRESH, PRESS_REPEAT };
static LastPress last_press = PRESS_NONE;  // the event just before: its text belongs to it
static uint32_t last_press_code = 0;

static void post_key(uint16_t key)
{
    if (key == 0)
        return;
    machine_post_key(key);
    window_wake_key(machine_now());
}

static void toggle_fullscreen()
{
    SDL_Window* window = window_sdl();
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    window_keep_resizable(window);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

// With the help up: F2 opens the player's keys over it; there, a key goes
// to that sheet (a character's as its text) and Esc goes back to the game;
// any other key closes the help. None of them goes to the program.
static void on_sheet_keydown(const SDL_Keysym& keysym)
{
    last_press = PRESS_REPEAT;
    if (keys_sheet_shown() && keysym.scancode != SDL_SCANCODE_ESCAPE) {
        uint16_t key = keysym.scancode == SDL_SCANCODE_BACKSPACE ? PC_KEY_BACKSPACE
                       : keysym.scancode == SDL_SCANCODE_TAB     ? PC_KEY_TAB
                                                                 : window_key_of_keydown(keysym);
        if (key)
            keys_sheet_key(key);
        else
            last_press = PRESS_FRESH;
        window_show_overlays();
    } else if (keysym.scancode == SDL_SCANCODE_F2 && !keys_sheet_shown()) {
        keys_sheet_open();
        window_show_overlays();
    } else {
        window_close_help();
    }
}

// The fullscreen, screenshot and help keys are the machine's; the rest go
// to the program. The desktop's own repeat of a held key is not passed on:
// the machine repeats keys itself (core/key_repeat.cpp).
static void on_keydown(const SDL_KeyboardEvent& event)
{
    SDL_Scancode code = event.keysym.scancode;
    bool alt_enter = code == SDL_SCANCODE_RETURN && (event.keysym.mod & KMOD_ALT);
    last_press = event.repeat ? PRESS_REPEAT : PRESS_FRESH;
    last_press_code = code;
    if (event.repeat)
        return;
    if (window_help_shown()) {  // the key that closes the sheet goes no further
        on_sheet_keydown(event.keysym);
    } else if (code == SDL_SCANCODE_F11 || alt_enter) {
        toggle_fullscreen();
    } else if (code == SDL_SCANCODE_F12) {
        window_take_screenshot();
    } else if (code == SDL_SCANCODE_F1) {
        window_show_help();
    } else {
        uint16_t key = player_key_map(window_key_of_keydown(event.keysym));
        post_key(key);
        key_repeat_press(code, key, machine_now());
    }
}

// A character key's value comes as text just after its press.
static void on_text(const char* text, LastPress press)
{
    if (press == PRESS_FRESH && keys_sheet_shown()) {
        keys_sheet_key(window_key_of_text(text));
        window_show_overlays();
    }
    if (press == PRESS_REPEAT || window_help_shown())
        return;
    uint16_t key = player_key_map(window_key_of_text(text));
    post_key(key);
    if (press == PRESS_FRESH)
        key_repeat_set_key(last_press_code, key);
}

// Back shows the help; with the help up, any button closes it; on the
// player's keys' sheet a button is the player's for the key chosen.
static void on_pad_button(uint8_t button)
{
    if (keys_sheet_shown() && button != SDL_CONTROLLER_BUTTON_BACK) {
        keys_sheet_pad(button);
        window_show_overlays();
    } else if (window_help_shown()) {
        window_close_help();
    } else if (button == SDL_CONTROLLER_BUTTON_BACK) {
        window_show_help();
    } else {
        uint16_t key = player_pad_map(button);
        post_key(key);
        key_repeat_press(PAD_SOURCE + button, key, machine_now());
    }
}

static void on_window_event(const SDL_WindowEvent& event)
{
    if (event.event == SDL_WINDOWEVENT_EXPOSED) {
        window_picture_present_all(window_sdl());
    } else if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        window_picture_attach(window_sdl(), window_palette());
        window_snap_after_resize(machine_now());
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        window_set_focus_lost(true);
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        window_set_focus_lost(false);
    } else if (event.event == SDL_WINDOWEVENT_CLOSE) {
        machine_power_off(0);
    }
}

void window_on_event(const SDL_Event& event)
{
    LastPress press = last_press;
    last_press = PRESS_NONE;
    switch (event.type) {
    case SDL_QUIT:
        machine_power_off(0);
        break;
    case SDL_KEYDOWN:
        on_keydown(event.key);
        break;
    case SDL_KEYUP:
        key_repeat_release(event.key.keysym.scancode);
        break;
    case SDL_TEXTINPUT:
        on_text(event.text.text, press);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        on_pad_button(event.cbutton.button);
        break;
    case SDL_CONTROLLERBUTTONUP:
        key_repeat_release(PAD_SOURCE + event.cbutton.button);
        break;
    case SDL_MOUSEBUTTONDOWN:
        window_on_click(event.button.x, event.button.y);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        window_pad_added(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        window_pad_removed(event.cdevice.which);
        break;
    case SDL_WINDOWEVENT:
        on_window_event(event.window);
        break;
    default:
        break;
    }
}
