// SDL's keyboard and game controller input as the PC/AT key values of the
// handheld's keyboard. Printable characters come from text input, so they
// follow the keyboard layout and shift state; the other keys by position; a
// pad's buttons send what the game's face says.
#include "window.h"
#include "pc_keys.h"

#include <cstring>

struct PositionKey {
    SDL_Scancode scancode;
    uint16_t key;
};

static const PositionKey POSITION_KEYS[] = {
    {SDL_SCANCODE_ESCAPE, PC_KEY_ESC},   {SDL_SCANCODE_SPACE, PC_KEY_SPACE},
    {SDL_SCANCODE_RETURN, PC_KEY_ENTER}, {SDL_SCANCODE_KP_ENTER, PC_KEY_ENTER},
    {SDL_SCANCODE_UP, PC_KEY_UP},        {SDL_SCANCODE_LEFT, PC_KEY_LEFT},
    {SDL_SCANCODE_RIGHT, PC_KEY_RIGHT},  {SDL_SCANCODE_DOWN, PC_KEY_DOWN},
};

// The keypad's arrows while NumLock is off; with it on they type digits.
static const PositionKey KEYPAD_ARROWS[] = {
    {SDL_SCANCODE_KP_8, 0x4800},
    {SDL_SCANCODE_KP_4, 0x4B00},
    {SDL_SCANCODE_KP_6, 0x4D00},
    {SDL_SCANCODE_KP_2, 0x5000},
};

struct PadButtonName {
    uint8_t button;
    const char* name;  // as a face names it
};

static const PadButtonName PAD_BUTTON_NAMES[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
    {SDL_CONTROLLER_BUTTON_A, "a"},
    {SDL_CONTROLLER_BUTTON_B, "b"},
    {SDL_CONTROLLER_BUTTON_X, "x"},
    {SDL_CONTROLLER_BUTTON_Y, "y"},
    {SDL_CONTROLLER_BUTTON_START, "start"},
};

uint16_t window_key_of_keydown(const SDL_Keysym& keysym)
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
uint16_t window_key_of_text(const char* text)
{
    if (!text[0] || text[1])
        return 0;
    return pc_key_of_char(text[0]);
}

// A key by the name a key script gives it: a named key or one character.
static uint16_t key_named(const char* name)
{
    return name[0] && !name[1] ? pc_key_of_char(name[0]) : pc_key_of_name(name);
}

uint16_t window_key_of_pad_button(const GameFace& face, uint8_t button)
{
    for (const PadButtonName& entry : PAD_BUTTON_NAMES)
        if (entry.button == button)
            for (const FaceButton* sends = face.pad; sends && sends->button; ++sends)
                if (std::strcmp(sends->button, entry.name) == 0)
                    return key_named(sends->key);
    return 0;
}
