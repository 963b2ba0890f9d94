// The window tests' virtual pad, linked only into the tests' builds of the
// games: MG_TEST_VIRTUAL_PAD lets them play a game pad through SDL's virtual
// joystick, so the pad's path (buttons, Back for help, held-button repeat)
// runs as a player's pad would. It holds presses "NAME:MS", apart by spaces
// (NAME one of up down left right a b x y start back), played in turn from
// half a second after the pad came, each held MS milliseconds with a tenth
// of a second between.
#include "window.h"
#include "frontend.h"
#include "numbers.h"

#include <cstdlib>
#include <cstring>
#include <string>

const uint64_t START_AFTER_NS = 500 * NS_PER_MS;
const uint64_t GAP_NS = 100 * NS_PER_MS;
const int32_t MAX_PRESSES = 64;

struct PadName {
    const char* name;
    SDL_GameControllerButton button;
};

static const PadName PAD_NAMES[] = {
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
};

struct Press {
    int32_t button;
    uint64_t held_ns;
};

static SDL_Joystick* pad = nullptr;
static Press presses[MAX_PRESSES];
static int32_t press_count = 0;
static int32_t playing = 0;  // the press being played
static bool down = false;
static uint64_t next_change = 0;  // 0 until the first play

static int32_t button_named(const char* name, size_t length)
{
    for (const PadName& entry : PAD_NAMES)
        if (std::strlen(entry.name) == length && std::strncmp(entry.name, name, length) == 0)
            return entry.button;
    return -1;
}

// Presses it cannot read are left out: a test hook, not a player's setting.
static void read_presses(const char* text)
{
    while (*text && press_count < MAX_PRESSES) {
        size_t length = std::strcspn(text, " ");
        const char* colon = static_cast<const char*>(std::memchr(text, ':', length));
        if (colon) {
            std::string ms(colon + 1, text + length);
            uint64_t value = 0;
            int32_t button = button_named(text, static_cast<size_t>(colon - text));
            if (button >= 0 && parse_decimal(ms.c_str(), 60000, &value))
                presses[press_count++] = {button, value * NS_PER_MS};
        }
        text += length;
        text += std::strspn(text, " ");
    }
}

static void test_pad_open()
{
    const char* script = std::getenv("MG_TEST_VIRTUAL_PAD");
    if (!script || !*script)
        return;
    read_presses(script);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // not hanging on the focus
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0)
        pad = SDL_JoystickOpen(index);
}

static void test_pad_play(uint64_t now)
{
    if (!pad || playing >= press_count)
        return;
    if (!next_change)
        next_change = now + START_AFTER_NS;
    if (now < next_change)
        return;
    const Press& press = presses[playing];
    down = !down;
    SDL_JoystickSetVirtualButton(pad, press.button, down ? SDL_PRESSED : SDL_RELEASED);
    next_change = now + (down ? press.held_ns : GAP_NS);
    if (!down)
        ++playing;
}

static const WindowPad TEST_PAD = {test_pad_open, test_pad_play};

// Given to the window before the program starts; the window opens it with its pads.
static const bool pad_given = (window_give_pad(&TEST_PAD), true);
