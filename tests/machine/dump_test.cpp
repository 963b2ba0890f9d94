// Screen dumps of the probe program: where they go, what they leave alone,
// and how a dump that cannot be written ends the run.
#include "run_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const std::vector<uint8_t> VICTIM = {'k', 'e', 'e', 'p'};

RunResult probe_in(const std::string& dir, const std::string& keys, const std::string& dump)
{
    RunRequest request;
    request.program = PROBE_PATH;
    request.args = {"sr"};
    request.keys = keys;
    request.dir = dir;
    request.env = {{"MG_SCREEN_DUMP", dump}};
    return run_program(request);
}

struct FailedDump {
    const char* name;
    const char* keys;
    std::string dump;    // MG_SCREEN_DUMP, in the run's folder unless absolute
    std::string failed;  // the name the message gives; empty: the dump's
    const char* reason;
    const char* out;  // what the probe printed before it stopped
};

TEST(ScreenDump, FailureSaysWhichFileAndWhyWithStatus2)
{
    const FailedDump cases[] = {
        {"a folder at the end", "a\n", "folder", "", "Is a directory", "61 end\n"},
        {"a full disk at the end", "a\n", "/dev/full", "", "No space left on device", "61 end\n"},
        {"a missing folder at the end", "a\n", "none/dump", "", "No such file or directory", "61 end\n"},
        {"a script's dump stops the run", "dump none/x\na\n", "end.bin", "none/x",
         "No such file or directory", ""},
    };
    for (const FailedDump& c : cases) {
        std::string dir = make_temp_dir();
        mkdir((dir + "/folder").c_str(), 0755);
        auto in_dir = [&](const std::string& name) { return name[0] == '/' ? name : dir + "/" + name; };
        RunResult run = probe_in(dir, c.keys, in_dir(c.dump));
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        std::string failed = c.failed.empty() ? in_dir(c.dump) : c.failed;
        EXPECT_EQ(run.err, "machine_probe: screen dump " + failed + ": " + c.reason + "\n") << c.name;
        EXPECT_EQ(folder_entries(dir + "/folder"), std::vector<std::string>{}) << c.name;
    }
}

// A dump goes to its own name only: a link at a temporary's name is not
// followed, and a device stays a device.
TEST(ScreenDump, WritesOnlyWhatItNames)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/victim", VICTIM);
    ASSERT_EQ(symlink("victim", (dir + "/dump.part").c_str()), 0);
    RunResult run = probe_in(dir, "a\n", dir + "/dump");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file_bytes(dir + "/dump").size(), 65536u);
    EXPECT_EQ(read_file_bytes(dir + "/victim"), VICTIM);

    std::string null_device = dir + "/null";
    if (mknod(null_device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device can be made here";
    run = probe_in(dir, "a\n", null_device);
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat status;
    ASSERT_EQ(lstat(null_device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// What stands at a key script's dump before the run, made in the run's folder.
enum Standing { VICTIM_FILE, LINK_TO_VICTIM, LINK_TO_NOWHERE, FIFO, DEVICE };

struct StandingCase {
    const char* name;
    Standing standing;
};

// A key script is anyone's: its dumps never write a file that was there,
// through a link, or into a special file. The whole script is checked at
// start, so the run is refused before the program runs.
TEST(ScriptDump, NothingThatIsThereIsWrittenAndTheRunIsRefusedAtStart)
{
    const StandingCase cases[] = {
        {"a file", VICTIM_FILE},
        {"a link to a file", LINK_TO_VICTIM},
        {"a link to nowhere", LINK_TO_NOWHERE},
        {"a FIFO", FIFO},
        {"a device", DEVICE},
    };
    for (const StandingCase& c : cases) {
        std::string dir = make_temp_dir();
        std::string at = dir + "/at";
        write_file_bytes(dir + "/victim", VICTIM);
        int made = 0;
        if (c.standing == VICTIM_FILE)
            write_file_bytes(at, VICTIM);
        else if (c.standing == LINK_TO_VICTIM)
            made = symlink("victim", at.c_str());
        else if (c.standing == LINK_TO_NOWHERE)
            made = symlink("nowhere", at.c_str());
        else if (c.standing == FIFO)
            made = mkfifo(at.c_str(), 0644);
        else if (mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            continue;  // no device can be made here
        ASSERT_EQ(made, 0) << c.name;
        RunResult run = probe_in(dir, "a\ndump at\n", dir + "/end.bin");
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name << ": the program never ran";
        EXPECT_EQ(run.err, "machine_probe: MG_KEYS: " + dir +
                               "/.keys:2: dump at: a file is there "
                               "already (a key script's dump makes only new files)\n")
            << c.name;
        EXPECT_EQ(read_file_bytes(dir + "/victim"), VICTIM) << c.name;
        EXPECT_FALSE(file_exists(dir + "/nowhere")) << c.name;
        struct stat status;
        ASSERT_EQ(lstat(at.c_str(), &status), 0) << c.name;
        if (c.standing == VICTIM_FILE) {
            EXPECT_EQ(read_file_bytes(at), VICTIM) << c.name;
        }
        EXPECT_EQ(folder_entries(dir), (std::vector<std::string>{"at", "victim"})) << c.name;
    }
}

// A dump may write the same file again, by any name that leads there: the
// file this run's own dump made, each time whole, and no temporary left.
TEST(ScriptDump, ARunWritesItsOwnDumpAgain)
{
    std::string dir = make_temp_dir();
    RunResult run =
        probe_in(dir, "dump shot\nwait 1\ndump ./shot\nwait 1\ndump shot\na\n", dir + "/end.bin");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "61 end\n");
    EXPECT_EQ(read_file_bytes(dir + "/shot"), read_file_bytes(dir + "/end.bin"));
    EXPECT_EQ(read_file_bytes(dir + "/shot")[0], 1);
    EXPECT_EQ(folder_entries(dir), (std::vector<std::string>{"end.bin", "shot"}));
}

// Something put at a dump's name while the run goes on (by anyone who can
// write the folder) is not written either: the run ends there, in one line
// with status 2, as a dump that fails does.
TEST(ScriptDump, WhatComesAtItsNameDuringTheRunIsNotWritten)
{
    const struct {
        const char* name;
        const char* keys;
        const char* put;  // the name the test puts a link to the victim at
        const char* said;
    } cases[] = {
        {"a new name taken", "dump running\nwait 100\ndump late\na\n", "late",
         "screen dump late: a file is there already (a key script's dump makes only new files)"},
        {"the run's own dump replaced", "dump running\nwait 100\ndump running\na\n", "running",
         "screen dump running: no longer the file this run's dump made there"},
    };
    for (const auto& c : cases) {
        std::string dir = make_temp_dir();
        write_file_bytes(dir + "/victim", VICTIM);
        RunRequest request;
        request.program = PROBE_PATH;
        request.args = {std::string(200, 'p')};
        request.keys = c.keys;
        request.dir = dir;
        request.env = {{"MG_SPEED", "100"}};
        Running running = start_program(request);
        for (int i = 0; i < 200 && !file_exists(dir + "/running"); ++i)
            usleep(10000);
        std::string put = dir + "/" + c.put;
        unlink(put.c_str());
        ASSERT_EQ(symlink("victim", put.c_str()), 0) << c.name;
        RunResult run = finish_program(running, 30);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, std::string("machine_probe: ") + c.said + "\n") << c.name;
        EXPECT_EQ(read_file_bytes(dir + "/victim"), VICTIM) << c.name;
    }
}

}  // namespace
