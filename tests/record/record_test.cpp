// Recording a session as a key script (MG_RECORD) and replaying it with
// MG_KEYS alone: the same screen, files and status, and a recording cut
// short by a kill replays up to where it was cut.
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

// The lines of a recording after its comment, clock and pair-mode lines.
static std::vector<std::string> played_lines(const std::string& recording)
{
    std::vector<std::string> lines;
    std::istringstream in(recording);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("#", 0) != 0 && line.rfind("time ", 0) != 0 && line.rfind("pairs ", 0) != 0)
            lines.push_back(line);
    return lines;
}

static std::string text_of(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

struct ReplayCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    const char* keys;
    const char* vorma;
};

TEST(Record, ReplayGivesTheSameScreenFilesAndStatusWithNoOtherVariable)
{
    const ReplayCase cases[] = {
        {"zunbo, a piece moved and dropped",
         ZUNBO_PATH,
         {},
         "wait 3000\nright\nwait 7000\nx\nwait 500\nspace\nwait 20000\nesc\nq\n",
         "1"},
        {"zunbo one-byte keys, cut by the end of the script",
         ZUNBO_PATH,
         {"m"},
         "left\nwait 9000\nleft\nspace\nwait 12000\n",
         "0"},
        {"pokuro, a removal and the Esc menu",
         POKURO_PATH,
         {},
         "right\ndown\nspace\nesc\nwait 50\nq\n",
         "1"},
    };
    for (const ReplayCase& c : cases) {
        std::string dir = make_temp_dir();
        write_file_bytes(dir + "/pokuro.bf4", read_file_bytes(POKURO_TILE_FILE));
        RunRequest played;
        played.program = c.program;
        played.args = c.args;
        played.keys = c.keys;
        played.dir = dir;
        played.env = {{"MG_RECORD", dir + "/game.keys"}, {"MG_VORMA", c.vorma}, {"MG_TIME", "4242"}};
        RunResult original = run_program(played);
        std::string recording = text_of(read_file_bytes(dir + "/game.keys"));
        EXPECT_NE(recording.find("time 4242\n"), std::string::npos) << c.name;

        std::string again = make_temp_dir();
        write_file_bytes(again + "/pokuro.bf4", read_file_bytes(POKURO_TILE_FILE));
        RunRequest replay;
        replay.program = program_under_test(c.program);  // the wasm build, for the web tests
        replay.args = c.args;
        replay.dir = again;
        replay.env = {{"MG_KEYS", dir + "/game.keys"}};
        RunResult replayed = run_program(replay);
        EXPECT_EQ(replayed.status, original.status) << c.name << ": " << replayed.err;
        EXPECT_EQ(replayed.screen, original.screen) << c.name;
        EXPECT_EQ(replayed.out, original.out) << c.name;
    }
}

// A paced run killed part-way: every line recorded so far is whole, the keys
// are those played, in order, and the recording replays to its end.
TEST(Record, KilledRecordingReplaysUpToWhereItWasCut)
{
    std::string keys;
    for (int32_t i = 0; i < 20; ++i)
        keys += std::string("wait 600\n") + (i % 2 ? "left\n" : "right\n");
    std::string dir = make_temp_dir();
    RunRequest played;
    played.program = "/usr/bin/timeout";
    played.args = {"-s", "KILL", "0.8", ZUNBO_PATH};
    played.keys = keys;
    played.dir = dir;
    played.env = {{"MG_RECORD", dir + "/game.keys"}, {"MG_SPEED", "6000"}};
    RunResult killed = run_program(played);
    ASSERT_EQ(killed.status, 137);

    std::vector<std::string> recorded = played_lines(text_of(read_file_bytes(dir + "/game.keys")));
    std::vector<std::string> script = played_lines(keys);
    ASSERT_GE(recorded.size(), 2u) << "some keys were played before the kill";
    ASSERT_LT(recorded.size(), script.size()) << "the kill came before the end";
    EXPECT_EQ(recorded, std::vector<std::string>(script.begin(), script.begin() + recorded.size()));

    RunRequest replay;
    replay.program = ZUNBO_PATH;
    replay.env = {{"MG_KEYS", dir + "/game.keys"}};
    RunResult replayed = run_program(replay);
    EXPECT_EQ(replayed.status, 3) << replayed.err;  // the script used up, as at the cut
    EXPECT_EQ(replayed.screen.size(), 65536u);
}

TEST(Record, AFileThatCannotBeMadeIsOneLineAndStatus2)
{
    std::string dir = make_temp_dir();
    RunRequest request;
    request.program = ZUNBO_PATH;
    request.keys = "q\n";
    request.env = {{"MG_RECORD", dir + "/no/such/folder/game.keys"}};
    RunResult run = run_program(request);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("MG_RECORD="), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A recording begins empty: named as the key script or the power-on screen
// the run reads, it would wipe that file out. The run is refused instead and
// the file keeps its bytes.
TEST(Record, ARecordingOverAFileTheRunReadsIsRefusedAndTheFileKept)
{
    const char* SCRIPT = "wait 10\nesc\nq\n";
    struct OverCase {
        const char* variable;
        std::vector<uint8_t> bytes;
    };
    const OverCase cases[] = {
        {"MG_KEYS", std::vector<uint8_t>(SCRIPT, SCRIPT + std::strlen(SCRIPT))},
        {"MG_SCREEN", std::vector<uint8_t>(65536, 0x1B)},
    };
    for (const OverCase& c : cases) {
        std::string dir = make_temp_dir();
        std::string file = dir + "/read.bin";
        write_file_bytes(file, c.bytes);
        RunRequest request;
        request.program = ZUNBO_PATH;
        request.keys = SCRIPT;
        request.env = {{c.variable, file}, {"MG_RECORD", dir + "/./read.bin"}};
        RunResult run = run_program(request);
        EXPECT_EQ(run.status, 2) << c.variable;
        EXPECT_NE(run.err.find("MG_RECORD="), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.variable), std::string::npos) << run.err;
        EXPECT_EQ(read_file_bytes(file), c.bytes) << c.variable;
    }
}

struct WrittenOverCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::vector<const char*> there;  // files in the folder before the run (a copy of the tile set)
    std::vector<std::pair<std::string, std::string>> env;
    const char* keys;
    const char* said;  // the end of the one line
};

// What the recording, the screen dump and a key script's dumps write is
// never a file the same run uses for another purpose: the game's own files
// (its records, pokuro's tile file as its command line names it), the key
// script, the power-on screen, or each other. Refused at start, in one line
// with status 2, every file left as it was and none made.
TEST(Record, NoFileTheRunWritesIsOneItUsesForAnotherPurpose)
{
    const WrittenOverCase cases[] = {
        {"the recording over the tile set",
         POKURO_PATH,
         {},
         {"pokuro.bf4"},
         {{"MG_RECORD", "pokuro.bf4"}},
         "esc\nq\n",
         "MG_RECORD=pokuro.bf4: the file pokuro keeps as pokuro.bf4"},
        {"the recording over the records, not there yet",
         POKURO_PATH,
         {},
         {"pokuro.bf4"},
         {{"MG_RECORD", "./pokuro.scr"}},
         "esc\nq\n",
         "MG_RECORD=./pokuro.scr: the file pokuro keeps as pokuro.scr"},
        {"the dump over the tile set the command line names",
         POKURO_PATH,
         {"dice"},
         {"pokuro.bf4", "dice.bf4"},
         {{"MG_SCREEN_DUMP", "dice.bf4"}},
         "esc\nq\n",
         "MG_SCREEN_DUMP=dice.bf4: the file pokuro keeps as dice.bf4"},
        {"the recording over the tile set /s makes",
         POKURO_PATH,
         {"/s", "mine"},
         {"pokuro.bf4"},
         {{"MG_RECORD", "mine.bf4"}},
         "",
         "MG_RECORD=mine.bf4: the file pokuro keeps as mine.bf4"},
        {"the dump over zunbo's record",
         ZUNBO_PATH,
         {},
         {},
         {{"MG_SCREEN_DUMP", "zunbo.scr"}},
         "q\n",
         "MG_SCREEN_DUMP=zunbo.scr: the file zunbo keeps as zunbo.scr"},
        {"the recording over the game in progress",
         ZUNBO_PATH,
         {},
         {},
         {{"MG_RECORD", "zunbo.resume"}},
         "q\n",
         "MG_RECORD=zunbo.resume: the file the game in progress is kept in"},
        {"the dump over the recording",
         ZUNBO_PATH,
         {},
         {},
         {{"MG_RECORD", "both"}, {"MG_SCREEN_DUMP", "./both"}},
         "q\n",
         "MG_SCREEN_DUMP=./both: the file MG_RECORD writes"},
        {"a script's dump over zunbo's record, not there yet",
         ZUNBO_PATH,
         {},
         {},
         {},
         "dump zunbo.scr\nq\n",
         ":1: dump zunbo.scr: the file zunbo keeps as zunbo.scr"},
        {"a script's dump over the tile set",
         POKURO_PATH,
         {},
         {"pokuro.bf4"},
         {},
         "dump pokuro.bf4\nesc\nq\n",
         ":1: dump pokuro.bf4: the file pokuro keeps as pokuro.bf4"},
        {"a script's dump over the recording",
         ZUNBO_PATH,
         {},
         {},
         {{"MG_RECORD", "game.keys"}},
         "wait 1\ndump game.keys\nq\n",
         ":2: dump game.keys: the file MG_RECORD writes"},
    };
    std::vector<uint8_t> tiles = read_file_bytes(POKURO_TILE_FILE);
    for (const WrittenOverCase& c : cases) {
        std::string dir = make_temp_dir();
        for (const char* name : c.there)
            write_file_bytes(dir + "/" + name, tiles);
        RunRequest request;
        request.program = c.program;
        request.args = c.args;
        request.keys = c.keys;
        request.dir = dir;
        request.env = c.env;
        if (request.keys.empty())
            request.env.push_back({"MG_KEYS", "/dev/null"});
        request.env.push_back({"MG_SCREEN_DUMP", "/dev/null"});
        for (const auto& setting : c.env)
            if (setting.first == "MG_SCREEN_DUMP")
                request.env.back() = setting;
        RunResult run = run_program(request);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        std::string said = std::string(c.said) + "\n";
        EXPECT_TRUE(run.err.size() > said.size() &&
                    run.err.compare(run.err.size() - said.size(), said.size(), said) == 0)
            << c.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name;
        std::vector<std::string> kept(c.there.begin(), c.there.end());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(folder_entries(dir), kept) << c.name;
        for (const char* name : c.there)
            EXPECT_EQ(read_file_bytes(dir + "/" + name), tiles) << c.name << ": " << name;
    }
}

// Devices and pipes serve any number of purposes: the recording and the dump
// may both go to /dev/null.
TEST(Record, TheRecordingAndTheDumpMayShareADevice)
{
    RunRequest request;
    request.program = ZUNBO_PATH;
    request.keys = "q\n";
    request.env = {{"MG_RECORD", "/dev/null"}, {"MG_SCREEN_DUMP", "/dev/null"}};
    RunResult run = run_program(request);
    EXPECT_EQ(run.status, 3) << "played to the end of its keys: " << run.err;
    EXPECT_EQ(run.err, "");
}
