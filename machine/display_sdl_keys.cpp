// SDL's keyboard and game controller input as the PC/AT key values of the
// handheld's keyboard. Printable characters come from text input, so they
// follow the keyboard layout and shift state; the other keys by position.
#include "display_sdl.h"
#include "script.h"

struct PositionKey {
    SDL_Scancode scancode;
    uint16_t key;
};

static const PositionKey POSITION_KEYS[] = {
    {SDL_SCANCODE_ESCAPE, 0x011B}, {SDL_SCANCODE_SPACE, 0x3920},  {SDL_SCANCODE_RETURN, 0x1C0D},
    {SDL_SCANCODE_KP_ENTER, 0x1C0D}, {SDL_SCANCODE_UP, 0x48E0},   {SDL_SCANCODE_LEFT, 0x4BE0},
    {SDL_SCANCODE_RIGHT, 0x4DE0},  {SDL_SCANCODE_DOWN, 0x50E0},
};

// The keypad's arrows while NumLock is off; with it on they type digits.
static const PositionKey KEYPAD_ARROWS[] = {
    {SDL_SCANCODE_KP_8, 0x4800}, {SDL_SCANCODE_KP_4, 0x4B00},
    {SDL_SCANCODE_KP_6, 0x4D00}, {SDL_SCANCODE_KP_2, 0x5000},
};

struct PadButton {
    uint8_t button;
    uint16_t key;
};

static const PadButton PAD_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x48E0},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x4BE0},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x4DE0}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x50E0},
    {SDL_CONTROLLER_BUTTON_A, 0x3920},          {SDL_CONTROLLER_BUTTON_B, 0x254B},
    {SDL_CONTROLLER_BUTTON_Y, 0x2D58},          {SDL_CONTROLLER_BUTTON_START, 0x011B},
};

uint16_t key_of_keydown(const SDL_Keysym& keysym)
{
    for (const PositionKey& entry : POSITION_KEYS)
        if (entry.scancode == keysym.scancode)
            return entry.key;
    if (keysym.mod & KMOD_NUM)
        return 0;
    for (const PositionKey& entry : KEYPAD_ARROWS)
        if (entry.scancode == keysym.scancode)
            return entry.key;
    return 0;
}

// One printable ASCII character, with the scan code of its key on a US
// keyboard; other text (the space bar's, several characters, non-ASCII)
// gives no key.
uint16_t key_of_text(const char* text)
{
    if (!text[0] || text[1])
        return 0;
    return script_char_key(text[0]);
}

uint16_t key_of_pad_button(uint8_t button)
{
    for (const PadButton& entry : PAD_BUTTONS)
        if (entry.button == button)
            return entry.key;
    return 0;
}
