// The game's face as the page reads it, apart by tabs: a line a key of
// play (its key-script names, the name shown and what it does), one a pad
// button that sends a key ("pad", the button, the key's name) and one of
// the play area (x, y, width, height in screen pixels); and the prompts up
// on the screen, a line each: the key that answers it and what it means.
#pragma once
#include <cstdint>

const char* web_face_text();

const char* web_prompt_text(const uint8_t* screen);
