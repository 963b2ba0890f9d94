// Key values of the PC keyboard (scan code high, character low), as the
// keyboard firmware gives them: one table for key scripts and every frontend.
#pragma once
#include <cstdint>
#include <string>

const uint16_t PC_KEY_UP = 0x48E0;
const uint16_t PC_KEY_DOWN = 0x50E0;
const uint16_t PC_KEY_LEFT = 0x4BE0;
const uint16_t PC_KEY_RIGHT = 0x4DE0;
const uint16_t PC_KEY_SPACE = 0x3920;
const uint16_t PC_KEY_ESC = 0x011B;
const uint16_t PC_KEY_ENTER = 0x1C0D;
const uint16_t PC_KEY_TAB = 0x0F09;
const uint16_t PC_KEY_BACKSPACE = 0x0E08;

// The value of a key by its name (up, down, left, right, space, esc, enter,
// tab, backspace; any letter case), or 0.
uint16_t pc_key_of_name(const char* name);

// The name of a named key's value, or null.
const char* pc_key_name(uint16_t key);

// The value of one printable character typed on a US PC keyboard (with
// Shift where the character needs it), or 0.
uint16_t pc_key_of_char(char c);

// A key as a key script writes it: by name, as its character, or 0xHHHH.
std::string pc_key_item(uint16_t key);

// The value of a key script's key item (a name, one printable character,
// 0xHHHH); false when the word is none.
bool pc_key_of_item(const std::string& word, uint16_t& key);
