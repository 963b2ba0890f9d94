#include "record.h"

#include "pc_keys.h"
#include "record_out.h"
#include "settings.h"

#include <cerrno>
#include <cstdio>
#include <string>

static bool recording = false;
static uint64_t idle_peeks = 0;  // peeks with no key since the last key
static bool key_noted = false;   // the key being read is in the recording

// Each line goes out with one write, so a kill leaves whole lines.
static void write_line(const std::string& line)
{
    record_out_line(line);
}

void record_start(const char* path, uint32_t clock, bool pairs)
{
    std::string why;
    if (!record_out_open(path, why))
        settings_refuse((std::string("MG_RECORD=") + path + ": " + why).c_str());
    recording = true;
    write_line(std::string("# ") + program_invocation_short_name +
               ", as played; replay it with MG_KEYS set to this file");
    write_line("time " + std::to_string(clock));
    write_line(pairs ? "pairs on" : "pairs off");
}

// A key as the script names it: by name, as its character, or raw.
static std::string key_item(uint16_t key)
{
    if (const char* name = pc_key_name(key))
        return name;
    char c = static_cast<char>(key & 0xFF);
    if (c != '#' && pc_key_of_char(c) == key)
        return std::string(1, c);
    char raw[8];
    std::snprintf(raw, sizeof raw, "0x%04X", key);
    return raw;
}

static void write_wait()
{
    if (idle_peeks > 0) {
        // A wait item holds at most 2^32 - 1 peeks (over eight days at 6000 a second).
        while (idle_peeks > 0xFFFFFFFFu) {
            write_line("wait 4294967295");
            idle_peeks -= 0xFFFFFFFFu;
        }
        write_line("wait " + std::to_string(idle_peeks));
    }
    idle_peeks = 0;
}

static void note_key(uint16_t key)
{
    if (key_noted)
        return;
    write_wait();
    write_line(key_item(key));
    key_noted = true;
}

void record_peek(int16_t got, uint16_t key)
{
    if (!recording)
        return;
    if (got)
        note_key(key);
    else
        ++idle_peeks;
}

void record_read(uint16_t key, int16_t done)
{
    if (!recording)
        return;
    note_key(key);
    if (done)
        key_noted = false;
}

void record_power_off(int status)
{
    if (!recording)
        return;
    write_wait();
    if (status == 0)
        write_line("off");
}
