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
    const char* out;     // what the probe printed before it stopped
};

TEST(ScreenDump, FailureSaysWhichFileAndWhyWithStatus2)
{
    const FailedDump cases[] = {
        {"a folder at the end", "a\n", "folder", "", "Is a directory", "61 end\n"},
        {"a full disk at the end", "a\n", "/dev/full", "", "No space left on device", "61 end\n"},
        {"a missing folder at the end", "a\n", "none/dump", "", "No such file or directory",
         "61 end\n"},
        {"a script's dump stops the run", "dump folder\na\n", "end.bin", "folder",
         "Is a directory", ""},
    };
    for (const FailedDump& c : cases) {
        std::string dir = make_temp_dir();
        mkdir((dir + "/folder").c_str(), 0755);
        auto in_dir = [&](const std::string& name) { return name[0] == '/' ? name : dir + "/" + name; };
        RunResult run = probe_in(dir, c.keys, in_dir(c.dump));
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        std::string failed = c.failed.empty() ? in_dir(c.dump) : c.failed;
        EXPECT_EQ(run.err, "machine_probe: screen dump " + failed + ": " + c.reason + "\n")
            << c.name;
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
    run = probe_in(dir, "dump null\na\n", null_device);
    EXPECT_EQ(run.status, 0) << run.err;
    struct stat status;
    ASSERT_EQ(lstat(null_device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

}  // namespace
