// The machine core: screen memory, the keyboard buffer and console, the key
// script of a blind run, pacing, the clock and switching off.
#include "machine.h"
#include "data_folder.h"
#include "frontend.h"
#include "script.h"
#include "testing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

static uint8_t screen_memory[MACHINE_SCREEN_BYTES];

// Keyboard buffer: keys waiting, oldest first, and the console bytes already
// read of the oldest.
const int32_t KEY_BUFFER_SIZE = 64;
static uint16_t key_buffer[KEY_BUFFER_SIZE];
static int32_t key_head = 0;
static int32_t key_count = 0;
static int32_t head_bytes_read = 0;
static bool resident_keyboard = true;

// A blind run's key script and where it stands.
static bool scripted = false;
static std::vector<ScriptItem> script;
static size_t script_position = 0;
static uint32_t wait_left = 0;

static const char* screen_dump_path = nullptr;
static bool clock_fixed = false;
static uint32_t fixed_clock = 0;

// Pacing: every peek is 1/speed s of machine time; real time is checked once
// a batch of peeks.
const uint64_t NS_PER_S = 1000000000ull;
const uint64_t PACE_BATCH_NS = 8000000ull;     // a few ms of peeks between checks
const uint64_t PACE_SLIP_NS = 100000000ull;    // further behind than this: start again
const int32_t UNPACED_BATCH = 1024;
static int32_t speed = 0;
static int32_t pace_batch = UNPACED_BATCH;
static int32_t peeks_in_batch = 0;
static uint64_t pace_start = 0;
static uint64_t pace_peeks = 0;

static const Frontend* chosen_frontend = nullptr;  // by the settings, at start
static const Frontend* frontend = nullptr;         // once open

uint8_t* machine_screen()
{
    return screen_memory;
}

uint64_t machine_now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * NS_PER_S + static_cast<uint64_t>(now.tv_nsec);
}

uint32_t machine_clock_seconds()
{
    return clock_fixed ? fixed_clock : static_cast<uint32_t>(std::time(nullptr));
}

int32_t machine_speed()
{
    return speed;
}

static void fail_start(const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    std::exit(2);
}

// Writes the screen memory beside the target and renames it over, so a
// reader never sees half a dump.
static void write_screen(const char* path)
{
    std::string temporary = std::string(path) + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return;
    bool ok = std::fwrite(screen_memory, 1, sizeof screen_memory, file) == sizeof screen_memory;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0)
        std::remove(temporary.c_str());
}

static void at_end()
{
    if (screen_dump_path)
        write_screen(screen_dump_path);
    if (frontend && frontend->close)
        frontend->close();
}

void machine_power_off(int status)
{
    std::fflush(stdout);
    std::exit(status);
}

// Bytes the console gives for a key: two for character 00h, two for E0h
// while the resident keyboard program is loaded, one for the others.
static int32_t console_length(uint16_t key)
{
    uint8_t character = key & 0xFF;
    if (character == 0x00 || (character == 0xE0 && resident_keyboard))
        return 2;
    return 1;
}

static uint8_t console_byte(uint16_t key, int32_t index)
{
    return index == 0 ? static_cast<uint8_t>(key & 0xFF) : static_cast<uint8_t>(key >> 8);
}

void machine_post_key(uint16_t key)
{
    if (key_count == KEY_BUFFER_SIZE)
        return;  // a full buffer drops the key, as the keyboard firmware does
    key_buffer[(key_head + key_count) % KEY_BUFFER_SIZE] = key;
    ++key_count;
}

int16_t machine_keys_waiting()
{
    return static_cast<int16_t>(key_count);
}

void machine_reset_pace()
{
    pace_start = machine_now();
    pace_peeks = 0;
}

static const Frontend* find_frontend(const char* name)
{
    for (int i = 0; LINKED_FRONTENDS[i]; ++i)
        if (std::strcmp(LINKED_FRONTENDS[i]->name, name) == 0)
            return LINKED_FRONTENDS[i];
    return nullptr;
}

// MG_DISPLAY names the frontend; without it a key script runs blind and a
// player gets the first window frontend linked in.
static const Frontend* choose_frontend()
{
    const char* name = std::getenv("MG_DISPLAY");
    if (name && *name) {
        const Frontend* chosen = find_frontend(name);
        if (!chosen) {
            std::string known;
            for (int i = 0; LINKED_FRONTENDS[i]; ++i)
                known += std::string(known.empty() ? "" : ", ") + LINKED_FRONTENDS[i]->name;
            fail_start(std::string("MG_DISPLAY=") + name + ": no such display (this build has: " + known + ")");
        }
        return chosen;
    }
    if (!scripted && LINKED_FRONTENDS[0] && LINKED_FRONTENDS[1])
        return LINKED_FRONTENDS[1];
    return &FRONTEND_NONE;
}

// The window opens when the program first looks at the keyboard.
static void ensure_frontend()
{
    if (frontend)
        return;
    if (chosen_frontend->open && !chosen_frontend->open())
        std::exit(2);
    frontend = chosen_frontend;
    machine_reset_pace();
}

static bool blind()
{
    return frontend == &FRONTEND_NONE;
}

static void pace_sync()
{
    frontend->pump();
    if (speed <= 0)
        return;
    uint64_t target = pace_start + pace_peeks * NS_PER_S / static_cast<uint64_t>(speed);
    uint64_t now = machine_now();
    if (now > target + PACE_SLIP_NS)
        machine_reset_pace();
    else if (target > now)
        frontend->wait_until(target);
}

static void pace_peek()
{
    ++pace_peeks;
    if (++peeks_in_batch >= pace_batch) {
        peeks_in_batch = 0;
        pace_sync();
    }
}

// The current script item as a peek sees it: dumps are carried out on the
// way, a wait answers no key.
static int16_t script_peek(uint16_t* key)
{
    for (;;) {
        if (script_position == script.size())
            machine_power_off(3);
        const ScriptItem& item = script[script_position];
        if (item.kind == SCRIPT_DUMP) {
            write_screen(item.path.c_str());
            ++script_position;
        } else if (item.kind == SCRIPT_WAIT) {
            if (item.count == 0) {
                ++script_position;
                continue;
            }
            if (wait_left == 0)
                wait_left = item.count;
            if (--wait_left == 0)
                ++script_position;
            return 0;
        } else {
            *key = item.key;
            return 1;
        }
    }
}

// A console read waits: it passes over waits and carries out dumps until a key.
static uint16_t script_next_key()
{
    for (;;) {
        if (script_position == script.size())
            machine_power_off(3);
        const ScriptItem& item = script[script_position];
        if (item.kind == SCRIPT_KEY)
            return item.key;
        if (item.kind == SCRIPT_DUMP)
            write_screen(item.path.c_str());
        wait_left = 0;
        ++script_position;
    }
}

int16_t machine_key_peek(uint16_t* key)
{
    ensure_frontend();
    pace_peek();
    if (scripted)
        return script_peek(key);
    if (key_count > 0) {
        *key = key_buffer[key_head];
        return 1;
    }
    if (blind())
        machine_power_off(3);  // no key can ever come
    return 0;
}

static uint16_t buffer_next_key()
{
    while (key_count == 0) {
        if (blind())
            machine_power_off(3);
        frontend->pump();
        if (key_count == 0)
            frontend->wait_until(machine_now() + PACE_BATCH_NS);
    }
    return key_buffer[key_head];
}

uint8_t machine_console_read()
{
    ensure_frontend();
    uint16_t key = scripted ? script_next_key() : buffer_next_key();
    uint8_t byte = console_byte(key, head_bytes_read);
    if (++head_bytes_read < console_length(key))
        return byte;
    head_bytes_read = 0;
    if (scripted) {
        ++script_position;
    } else {
        key_head = (key_head + 1) % KEY_BUFFER_SIZE;
        --key_count;
    }
    return byte;
}

static bool parse_unsigned(const char* text, uint64_t limit, uint64_t& value)
{
    if (!text || !*text)
        return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    errno = 0;
    value = std::strtoull(text, nullptr, 10);
    return errno == 0 && value <= limit;
}

static void read_settings()
{
    uint64_t value = 0;
    const char* keys = std::getenv("MG_KEYS");
    if (keys && *keys) {
        std::string error;
        if (!script_load(keys, script, error))
            fail_start("MG_KEYS: " + error);
        scripted = true;
    }
    const char* time_text = std::getenv("MG_TIME");
    if (time_text && *time_text) {
        if (!parse_unsigned(time_text, 0xFFFFFFFFu, value))
            fail_start(std::string("MG_TIME=") + time_text + ": not a number of seconds");
        clock_fixed = true;
        fixed_clock = static_cast<uint32_t>(value);
    }
    const char* vorma = std::getenv("MG_VORMA");
    if (vorma && *vorma)
        resident_keyboard = std::strcmp(vorma, "0") != 0;
    const char* dump = std::getenv("MG_SCREEN_DUMP");
    if (dump && *dump)
        screen_dump_path = dump;
}

// Blind runs go as fast as they can unless told a speed; a player gets the
// handheld's pace.
static void read_speed()
{
    const char* speed_text = std::getenv("MG_SPEED");
    uint64_t value = chosen_frontend == &FRONTEND_NONE ? 0 : 6000;
    if (speed_text && *speed_text && !parse_unsigned(speed_text, 100000000u, value))
        fail_start(std::string("MG_SPEED=") + speed_text + ": not a number of peeks per second");
    speed = static_cast<int32_t>(value);
    if (speed > 0) {
        uint64_t batch = static_cast<uint64_t>(speed) * PACE_BATCH_NS / NS_PER_S;
        pace_batch = batch < 1 ? 1 : static_cast<int32_t>(batch);
    }
}

// Settings are read before the program's own code runs, so a bad one stops
// it before it has done anything.
static int start_machine()
{
    std::string folder_error;
    if (!enter_data_folder(folder_error))
        fail_start(folder_error);
    read_settings();
    chosen_frontend = choose_frontend();
    read_speed();
    std::atexit(at_end);
    return 0;
}

static int machine_started = start_machine();

void machine_test_reset()
{
    std::memset(screen_memory, 0, sizeof screen_memory);
    key_head = key_count = head_bytes_read = 0;
    resident_keyboard = true;
}

void machine_test_post_key(uint16_t key)
{
    machine_post_key(key);
}

void machine_test_set_resident_keyboard(int16_t loaded)
{
    resident_keyboard = loaded != 0;
}

int32_t machine_test_pending_bytes()
{
    int32_t bytes = -head_bytes_read;
    for (int32_t i = 0; i < key_count; ++i)
        bytes += console_length(key_buffer[(key_head + i) % KEY_BUFFER_SIZE]);
    return bytes;
}
