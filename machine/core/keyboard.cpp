#include "keyboard.h"

#include "frontend.h"
#include "pace.h"

// Keys waiting, oldest first, and the console bytes already read of the key
// being read.
const int32_t KEY_BUFFER_SIZE = 64;
static uint16_t key_buffer[KEY_BUFFER_SIZE];
static int32_t key_head = 0;
static int32_t key_count = 0;
static int32_t bytes_read = 0;
static bool in_pairs = true;  // pair mode: E0h keys as two console bytes

void keyboard_set_pairs(bool pairs)
{
    in_pairs = pairs;
}

void machine_post_key(uint16_t key)
{
    if (key_count == KEY_BUFFER_SIZE)
        return;  // a full buffer drops the key, as the keyboard firmware does
    key_buffer[(key_head + key_count) % KEY_BUFFER_SIZE] = key;
    ++key_count;
    pace_key_posted();
}

int16_t machine_keys_waiting()
{
    return static_cast<int16_t>(key_count);
}

int16_t keyboard_front(uint16_t* key)
{
    if (key_count == 0)
        return 0;
    *key = key_buffer[key_head];
    return 1;
}

void keyboard_drop_front()
{
    if (key_count == 0)
        return;
    key_head = (key_head + 1) % KEY_BUFFER_SIZE;
    --key_count;
}

// Bytes the console gives for a key: two for character 00h, two for E0h
// in pair mode, one for the others.
static int32_t console_length(uint16_t key)
{
    uint8_t character = key & 0xFF;
    if (character == 0x00 || (character == 0xE0 && in_pairs))
        return 2;
    return 1;
}

uint8_t console_next_byte(uint16_t key, int16_t* finished)
{
    uint8_t byte = bytes_read == 0 ? static_cast<uint8_t>(key & 0xFF) : static_cast<uint8_t>(key >> 8);
    *finished = ++bytes_read >= console_length(key);
    if (*finished)
        bytes_read = 0;
    return byte;
}

int32_t keyboard_pending_bytes()
{
    int32_t bytes = -bytes_read;
    for (int32_t i = 0; i < key_count; ++i)
        bytes += console_length(key_buffer[(key_head + i) % KEY_BUFFER_SIZE]);
    return bytes;
}
