#include "record.h"

#include "pace.h"
#include "pc_keys.h"
#include "record_out.h"
#include "resume_file.h"
#include "say.h"

#include <cerrno>
#include <cstdio>
#include <string>

// Where the lines go: the recording, and the file of the game in progress.
struct RecordTarget {
    bool on;
    bool held;
    uint64_t idle_peeks;      // peeks with no key since the last key or wait written
    uint64_t tick_peeks;      // the wait so far written this often (0: waits at the next key)
    uint64_t tick_count;      // peeks since the last tick
    uint32_t ticks_unsynced;  // ticks since what was written was last sent to the disk
    bool key_unsynced;        // a key written since then
    bool key_noted;           // the key being read is in this target
    bool keyed;               // a key is in it: waits are written out as they pass only from then on
    void (*line)(const std::string& line);
    void (*sync)();  // what was written goes to the disk soon
};

// A key goes to the disk at the next tick; waits alone every fifth (each
// sync wakes the syncer and the disk).
const uint32_t SYNC_TICKS = 5;

// Each line goes out with one write, so a kill leaves whole lines.
static RecordTarget targets[] = {
    {false, false, 0, 0, 0, 0, false, false, false, record_out_line, nullptr},
    {false, false, 0, 0, 0, 0, false, false, false, resume_file_line, resume_file_sync},
};
static RecordTarget& recording = targets[0];
static RecordTarget& game_kept = targets[1];

std::vector<std::string> record_header(uint32_t clock, bool pairs)
{
    return {std::string("# ") + program_invocation_short_name +
                ", as played; replay it with MG_KEYS set to this file",
            "time " + std::to_string(clock), pairs ? "pairs on" : "pairs off"};
}

void record_start(const char* path, uint32_t clock, bool pairs)
{
    std::string why;
    if (!record_out_open(path, why))
        refuse_run((std::string("MG_RECORD=") + path + ": " + why).c_str());
    recording.on = true;
    for (const std::string& line : record_header(clock, pairs))
        record_out_line(line);
}

void record_keep_game(uint64_t tick_peeks)
{
    game_kept.on = true;
    game_kept.tick_peeks = tick_peeks;
}

void record_hold_game(bool held)
{
    game_kept.held = held;
    game_kept.keyed = true;  // held for a game carried on, whose keys are in its file
}

static void write_wait(RecordTarget& target)
{
    if (target.idle_peeks > 0) {
        // A wait item holds at most 2^32 - 1 peeks (over eight days at 6000 a second).
        while (target.idle_peeks > 0xFFFFFFFFu) {
            target.line("wait 4294967295");
            target.idle_peeks -= 0xFFFFFFFFu;
        }
        target.line("wait " + std::to_string(target.idle_peeks));
    }
    target.idle_peeks = 0;
}

static void note_key(RecordTarget& target, uint16_t key)
{
    if (target.key_noted)
        return;
    write_wait(target);
    target.line(pc_key_item(key));
    target.key_unsynced = true;
    target.key_noted = true;
    target.keyed = true;
}

// Each tick writes the wait so far (a kill loses at most a tick of it) and
// sends what was written to the disk if a key is in it or SYNC_TICKS have
// passed, so a power cut loses at most that many ticks of play and no key a
// tick old. A still screen has no ticks (it is not play): its wait, and
// what came before it, go out with the next key or change.
static void tick(RecordTarget& target)
{
    target.tick_count = 0;
    write_wait(target);
    if (target.key_unsynced || ++target.ticks_unsynced >= SYNC_TICKS) {
        target.sync();
        target.ticks_unsynced = 0;
        target.key_unsynced = false;
    }
}

static bool taking(const RecordTarget& target)
{
    return target.on && !target.held;
}

void record_peek(int16_t got, uint16_t key)
{
    for (RecordTarget& target : targets) {
        if (!taking(target))
            continue;
        if (got)
            note_key(target, key);
        else
            ++target.idle_peeks;
        if (target.tick_peeks && target.keyed && ++target.tick_count >= target.tick_peeks &&
            !pace_resting())
            tick(target);
    }
}

void record_read(uint16_t key, int16_t done)
{
    for (RecordTarget& target : targets) {
        if (!taking(target))
            continue;
        note_key(target, key);
        if (done)
            target.key_noted = false;
    }
}

void record_power_off(int status)
{
    for (RecordTarget& target : targets)
        if (taking(target) && (target.keyed || !target.tick_peeks))
            write_wait(target);
    if (taking(recording) && status == 0)
        recording.line("off");
}
