// A new record on a full disk is written over the old records in place; where
// nothing can be written, the game says so in one line and plays on as it
// would, its screen and status the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "other_users.h"
#include "pokuro_run.h"
#include "traced_run.h"
#include "tile_sets.h"

namespace {

// Plays pokuro with a key script that beats the records already on disk, then checks what is left
// in the folder. One test has strace fail the save's writes or its sync, and expects the same
// bytes as a run with nothing failing. The other plays one game in a writable and in a read-only
// folder, and expects the same status and final screen from both. Both tests start from these four
// bytes, two little-endian 16-bit fields: score 1, then 240 tiles left.
const std::vector<uint8_t> OLD_RECORDS = {1, 0, 240, 0};

RunRequest game(const std::string& folder, const std::string& keys)
{
    RunRequest request;
    request.program = POKURO_PROGRAM;
    request.keys = keys;
    request.dir = folder;
    request.env = {{"MG_TIME", std::to_string(TEST_CLOCK)}, {"MG_SCREEN_DUMP", ""}};
    return request;
}

struct FullCase {
    const char* name;
    std::string inject;  // strace's fault on the temporary's writes
};

TEST(RecordKept, AFullDiskTakesTheNewRecordsInPlace)
{
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace here";
    // The moves are planned for the clock that game() passes in MG_TIME, so they fit the board the
    // run deals.
    Plan plan = plan_game(TEST_CLOCK);
    std::string keys = keys_for_moves(plan.moves) + "q\n";
    std::string free_folder = folder_with_tiles();
    write_file_bytes(free_folder + "/pokuro.scr", OLD_RECORDS);
    ASSERT_EQ(run_program(game(free_folder, keys)).status, 0);
    std::vector<uint8_t> records = read_file_bytes(free_folder + "/pokuro.scr");
    // If the game did not beat the old records, the cases below would pass with nothing written.
    ASSERT_NE(records, OLD_RECORDS);
    // The first two fail every write call, having no when= to limit them; the last lets the writes
    // through and fails the first fsync.
    const FullCase cases[] = {
        {"no room", "write:error=ENOSPC"},
        {"over quota", "write:error=EDQUOT"},
        {"no room found at the sync", "fsync:error=ENOSPC:when=1"},
    };
    for (const FullCase& c : cases) {
        std::string folder = folder_with_tiles();
        write_file_bytes(folder + "/pokuro.scr", OLD_RECORDS);
        RunRequest request = game(folder, keys);
        // strace's own trace goes to /dev/null, or it would land in run.err, which must be empty.
        run_under_strace(request, {"-o", "/dev/null", "-e", "inject=" + c.inject});
        RunResult run = run_program(request);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
        EXPECT_EQ(read_file_bytes(folder + "/pokuro.scr"), records) << c.name;
        for (const std::string& entry : folder_entries(folder))
            EXPECT_NE(entry.rfind(".pokuro.scr.save-", 0), 0u) << c.name << ": " << entry;
    }
}

// The game run as a player who may not write the folder: as root, as nobody.
RunRequest as_player(RunRequest request)
{
    // Root passes the permission checks, so the modes the test sets would stop nothing.
    if (geteuid() == 0)
        run_as_user(request, NOBODY_UID);
    return request;
}

TEST(RecordKept, WhereNothingCanBeWrittenTheGameSaysSoAndPlaysOn)
{
    if (geteuid() == 0 && !other_users_work())
        GTEST_SKIP() << "no way to run as a player here";
    Plan plan = plan_game(TEST_CLOCK);
    std::string keys = keys_for_moves(plan.moves) + "q\n";
    std::vector<std::vector<uint8_t>> screens;
    std::vector<int> statuses;
    for (bool writable : {true, false}) {
        std::string folder = make_temp_dir();
        std::vector<std::string> entries = {"pokuro.scr"};
        for (const std::string& set : built_tile_sets()) {  // so that none is copied in
            entries.push_back(tile_set_name(set) + ".bf4");
            write_file_bytes(folder + "/" + entries.back(), read_file_bytes(set));
        }
        write_file_bytes(folder + "/pokuro.scr", OLD_RECORDS);
        ASSERT_EQ(chmod(folder.c_str(), writable ? 0777 : 0555), 0);
        // The file loses its write bits as well, since a writable file can be overwritten in place
        // even when its folder is read-only.
        ASSERT_EQ(chmod((folder + "/pokuro.scr").c_str(), writable ? 0666 : 0444), 0);
        std::string dumps = make_temp_dir();
        ASSERT_EQ(chmod(dumps.c_str(), 0777), 0);
        RunRequest request = game(folder, keys);
        request.dir = dumps;  // the key script and the screen at the end
        request.env = {{"MG_TIME", std::to_string(TEST_CLOCK)}, {"MG_DATA", folder}};
        RunResult run = run_program(as_player(request));
        statuses.push_back(run.status);
        screens.push_back(run.screen);
        if (writable) {
            EXPECT_NE(read_file_bytes(folder + "/pokuro.scr"), OLD_RECORDS);
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(read_file_bytes(folder + "/pokuro.scr"), OLD_RECORDS);
            EXPECT_EQ(run.err, "pokuro: score file pokuro.scr: Permission denied\n");
            std::sort(entries.begin(), entries.end());
            EXPECT_EQ(folder_entries(folder), entries);
        }
    }
    EXPECT_EQ(statuses[0], 0);
    EXPECT_EQ(statuses[1], statuses[0]);
    // Two empty screens would compare equal, so the first must be a full dump.
    ASSERT_EQ(screens[0].size(), 65536u);
    EXPECT_EQ(screens[1], screens[0]);
}

}  // namespace
