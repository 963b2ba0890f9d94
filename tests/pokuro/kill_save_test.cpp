// Saves killed at every system call: a score save at the end of a game and
// the make-tiles save. strace's fault injection sends SIGKILL at the Nth
// call of one system call; each kill must leave the old file or the new one,
// whole, and the temporaries that killed saves leave must not pile up.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "pokuro_run.h"
#include "traced_run.h"

namespace {

struct Call {
    std::string name;
    int occurrence;  // this call is the occurrence-th of its name in the run
};

// The calls of a traced run, in order ("PID name(args) = result" lines).
std::vector<Call> calls_in(const std::string& log, const std::string& start_mark, size_t& start)
{
    std::vector<Call> calls;
    std::vector<std::pair<std::string, int>> seen;
    std::ifstream in(log);
    std::string line;
    start = std::string::npos;
    while (std::getline(in, line)) {
        size_t name_at = line.find_first_not_of("0123456789 ");
        size_t paren = line.find('(', name_at);
        if (name_at == std::string::npos || paren == std::string::npos ||
            line.compare(name_at, 3, "---") == 0 || line.compare(name_at, 3, "+++") == 0)
            continue;
        std::string name = line.substr(name_at, paren - name_at);
        int occurrence = 1;
        for (auto& entry : seen)
            if (entry.first == name)
                occurrence = ++entry.second;
        if (occurrence == 1)
            seen.push_back({name, 1});
        if (start == std::string::npos && line.find(start_mark) != std::string::npos)
            start = calls.size();
        calls.push_back({name, occurrence});
    }
    return calls;
}

RunResult traced(const std::string& folder, const std::vector<std::string>& strace_args,
                 const std::vector<std::string>& args, const std::string& keys)
{
    std::vector<std::string> options = {"-o"};
    options.insert(options.end(), strace_args.begin(), strace_args.end());
    RunRequest request;
    request.program = POKURO_PROGRAM;
    request.args = args;
    run_under_strace(request, options);
    request.keys = keys;
    request.dir = folder;
    request.env = {{"MG_TIME", std::to_string(TEST_CLOCK)}, {"MG_SCREEN_DUMP", ""}};
    return run_program(request);
}

int temporaries_of(const std::string& folder, const std::string& name)
{
    int count = 0;
    for (const std::string& entry : folder_entries(folder))
        count += entry.rfind("." + name + ".save-", 0) == 0;
    return count;
}

struct KillCase {
    const char* name;
    std::string file;                // the file the save writes
    std::vector<uint8_t> old_bytes;  // what it holds before each run
    std::vector<std::string> args;
    std::string keys;
};

void kill_at_every_call(const KillCase& c)
{
    std::string folder = folder_with_tiles();
    std::string path = folder + "/" + c.file;
    std::string log = folder + "/.strace";
    write_file_bytes(path, c.old_bytes);
    RunResult whole = traced(folder, {log}, c.args, c.keys);
    ASSERT_EQ(whole.status, 0) << c.name << ": " << whole.err;
    std::vector<uint8_t> new_bytes = read_file_bytes(path);
    ASSERT_NE(new_bytes, c.old_bytes) << c.name;
    size_t start = 0;
    // The save begins by looking at the name without following it.
    std::vector<Call> calls = calls_in(log, "\"" + c.file + "\", ", start);
    ASSERT_NE(start, std::string::npos) << c.name;
    std::remove(log.c_str());
    int kills = 0;
    for (size_t i = start; i < calls.size(); ++i) {
        write_file_bytes(path, c.old_bytes);
        std::string inject =
            "inject=" + calls[i].name + ":signal=KILL:when=" + std::to_string(calls[i].occurrence);
        RunResult run = traced(folder, {"/dev/null", "-e", inject}, c.args, c.keys);
        kills += run.status == 128 + 9;
        std::vector<uint8_t> left = read_file_bytes(path);
        EXPECT_TRUE(left == c.old_bytes || left == new_bytes)
            << c.name << ": killed at " << calls[i].name << " #" << calls[i].occurrence;
        EXPECT_LE(temporaries_of(folder, c.file), 1)
            << c.name << ": killed at " << calls[i].name << " #" << calls[i].occurrence;
    }
    EXPECT_EQ(kills, int(calls.size() - start)) << c.name;
    // The next save that runs to the end removes what the last kill left.
    write_file_bytes(path, c.old_bytes);
    ASSERT_EQ(traced(folder, {"/dev/null"}, c.args, c.keys).status, 0) << c.name;
    EXPECT_EQ(read_file_bytes(path), new_bytes) << c.name;
    EXPECT_EQ(temporaries_of(folder, c.file), 0) << c.name;
    std::printf("%s: killed at each of its %d system calls\n", c.name, kills);
}

TEST(KilledSave, LeavesTheOldFileOrTheNewAndNoPileOfTemporaries)
{
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace here";
    Plan plan = plan_game(TEST_CLOCK);
    const KillCase cases[] = {
        {"score save", "pokuro.scr", {1, 0, 240, 0}, {}, keys_for_moves(plan.moves) + "q\n"},
        {"make-tiles save", "pokuro.bf4", read_file_bytes(POKURO_TILE_FILE), {"/s"}, ""},
    };
    for (const KillCase& c : cases)
        kill_at_every_call(c);
}

}  // namespace
