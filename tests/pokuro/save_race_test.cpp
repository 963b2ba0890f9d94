// Two games saving records in one folder at once, one of them held in its
// save by strace's fault injection (a slow fsync or rename, a lock call
// that stalls, a SIGSTOP) while the other saves: the other must finish
// within seconds, and the file must end with the better of each record.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <vector>

#include "pokuro_run.h"
#include "traced_run.h"
#include "tile_sets.h"

namespace {

const double RUN_SECONDS = 60;

struct Game {
    uint32_t clock;
    std::string keys;
};

RunRequest game_request(const Game& game, const std::string& data)
{
    RunRequest request;
    request.program = POKURO_PROGRAM;
    request.keys = game.keys;
    request.dir = make_temp_dir();  // each its own, for its key script and output
    request.env = {{"MG_TIME", std::to_string(game.clock)}, {"MG_SCREEN_DUMP", ""}, {"MG_DATA", data}};
    return request;
}

// The records file a game leaves when it plays alone, over old.
std::vector<uint8_t> alone(const Game& game, const std::vector<uint8_t>& old)
{
    std::string data = folder_with_tiles();
    write_file_bytes(data + "/pokuro.scr", old);
    RunRequest request = game_request(game, data);
    EXPECT_EQ(run_program(request).status, 0);
    return read_file_bytes(data + "/pokuro.scr");
}

// A data folder that holds every shipped tile file, so that the machine
// copies none in and the game's first rename, lock and sync are its save's.
std::string full_data_folder()
{
    std::string folder = make_temp_dir();
    for (const std::string& set : built_tile_sets())
        write_file_bytes(folder + "/" + tile_set_name(set) + ".bf4", read_file_bytes(set));
    return folder;
}

int16_t field(const std::vector<uint8_t>& file, size_t at)
{
    return int16_t(file[at] | file[at + 1] << 8);
}

// The better score and the fewer tiles left of two records files.
std::vector<uint8_t> better_of(const std::vector<uint8_t>& one, const std::vector<uint8_t>& other)
{
    int16_t score = std::max(field(one, 0), field(other, 0));
    int16_t rest = std::min(field(one, 2), field(other, 2));
    return {uint8_t(score), uint8_t(score >> 8), uint8_t(rest), uint8_t(rest >> 8)};
}

std::string text_of(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program strace started: its only child.
pid_t traced_child(pid_t strace)
{
    std::string pid = std::to_string(strace);
    return pid_t(std::atol(text_of("/proc/" + pid + "/task/" + pid + "/children").c_str()));
}

// Whether the process is held by its tracer at the entry of one of the
// calls (delayed there, or stopped by the signal strace gives it there).
bool held(pid_t pid, const std::vector<long>& calls)
{
    std::string stat = text_of("/proc/" + std::to_string(pid) + "/stat");
    size_t end = stat.rfind(") ");
    if (pid <= 0 || end == std::string::npos || end + 2 >= stat.size() || stat[end + 2] != 't')
        return false;
    long call = std::atol(text_of("/proc/" + std::to_string(pid) + "/syscall").c_str());
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

void pause_a_little()
{
    const timespec pause = {0, 5000000};
    nanosleep(&pause, nullptr);
}

struct RaceCase {
    const char* name;
    std::string inject;       // strace's fault for the held game's save
    std::vector<long> calls;  // where it is held
    int end_signal;           // sent to the held game once the other saved, if any
    std::string slow_other;   // strace's fault for the other game, if any
};

void race(const RaceCase& c, const Game& held_game, const Game& other, const std::vector<uint8_t>& old)
{
    std::string data = full_data_folder();
    write_file_bytes(data + "/pokuro.scr", old);
    RunRequest slow = game_request(held_game, data);
    run_under_strace(slow, {"-o", "/dev/null", "-e", "inject=" + c.inject});
    Running held_run = start_program(slow);
    pid_t game = 0;
    std::time_t give_up =
        std::time(nullptr) + 60;  // a Node build under strace on a loaded machine is slow to get there
    // Seen once is enough: on its way from the call's stop to the signal's the
    // game runs for a moment, and a second look may fall in it.
    bool reached = false;
    while (!(reached = held(game, c.calls)) && std::time(nullptr) < give_up) {
        game = traced_child(held_run.pid);
        pause_a_little();
    }
    ASSERT_TRUE(reached) << c.name << ": the held game never reached its save";
    RunRequest quick = game_request(other, data);
    if (!c.slow_other.empty())
        run_under_strace(quick, {"-o", "/dev/null", "-e", "inject=" + c.slow_other});
    Running other_run = start_program(quick);
    auto started = std::chrono::steady_clock::now();
    RunResult other_end = finish_program(other_run, RUN_SECONDS);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(other_end.status, 0) << c.name << ": " << other_end.err;
    EXPECT_LE(took, 10) << c.name << ": the other game waited that long";
    std::printf("%s: the other game ran %.1f s\n", c.name, took);
    if (c.end_signal)
        kill(game, c.end_signal);
    RunResult held_end = finish_program(held_run, RUN_SECONDS);
    std::vector<uint8_t> expected =
        better_of(alone(other, old), c.end_signal == SIGKILL ? old : alone(held_game, old));
    EXPECT_EQ(read_file_bytes(data + "/pokuro.scr"), expected) << c.name;
    EXPECT_EQ(held_end.status, c.end_signal == SIGKILL ? 128 + SIGKILL : 0) << c.name;
    int left = 0;
    for (const std::string& entry : folder_entries(data))
        left += entry.rfind(".pokuro.scr.save-", 0) == 0;
    EXPECT_EQ(left, 0) << c.name;
}

TEST(SaveRace, AHeldSaveNeitherLosesTheOthersRecordNorKeepsItWaiting)
{
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace here";
    Plan plan = plan_game(TEST_CLOCK);
    const Game first = {TEST_CLOCK, keys_for_moves(plan.moves) + "q\n"};
    const Game all_clear = {ALL_CLEAR_CLOCK, keys_for_moves(ALL_CLEAR_MOVES) + "q\n"};
    const std::vector<uint8_t> old = {1, 0, 240, 0};
    // The held game's records lose to the other's, so a stale save shows.
    ASSERT_NE(better_of(alone(first, old), alone(all_clear, old)), alone(first, old));
    const std::vector<long> RENAMES = {SYS_rename, SYS_renameat, SYS_renameat2};
    const RaceCase cases[] = {
        {"fsync held 6 s", "fsync:delay_enter=6000000:when=1", {SYS_fsync}, 0, ""},
        {"rename held 6 s", "rename,renameat,renameat2:delay_enter=6000000:when=1", RENAMES, 0, ""},
        {"first lock call held 6 s", "flock:delay_enter=6000000:when=1", {SYS_flock}, 0, ""},
        {"stopped at fsync, then continued", "fsync:signal=STOP:when=1", {SYS_fsync}, SIGCONT, ""},
        {"stopped at rename, then continued", "rename,renameat,renameat2:signal=STOP:when=1", RENAMES,
         SIGCONT, ""},
        {"stopped at fsync, then killed", "fsync:signal=STOP:when=1", {SYS_fsync}, SIGKILL, ""},
        // A loaded machine wakes the waiting save late: its 3 s stay 3 s.
        {"stopped at fsync, the other's sleeps 20 ms late",
         "fsync:signal=STOP:when=1",
         {SYS_fsync},
         SIGCONT,
         "nanosleep,clock_nanosleep:delay_exit=20000"},
    };
    for (const RaceCase& c : cases)
        race(c, first, all_clear, old);
}

}  // namespace
