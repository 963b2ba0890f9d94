// Start-up of the built zunbo: the keyboard mode from the command line and
// the way the program ends.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "screen_check.h"
#include "zunbo_run.h"

namespace {

const uint32_t SEED = 77;

// Any argument means E0h keys come as one console byte. When the mode does
// not match the console, a second byte is taken from the next key or a lone
// one is left to act again.
TEST(ZunboStartup, KeyboardModeFromTheCommandLine)
{
    const char* LEFT_RIGHT = "left\nwait 1\nright\nwait 1\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* vorma;  // MG_VORMA, or null to leave it
        const char* keys;
        int16_t x;  // where the keys leave the piece
    } cases[] = {
        {"no argument, two bytes", {}, nullptr, LEFT_RIGHT, 3},
        {"argument, one byte", {"x"}, "0", LEFT_RIGHT, 3},
        {"any arguments at all", {"/s", "--"}, "0", LEFT_RIGHT, 3},
        {"no argument, one byte: right is swallowed", {}, "0", LEFT_RIGHT, 2},
        {"argument, two bytes: left acts twice", {"x"}, nullptr, "left\nwait 1\n", 1},
    };
    int16_t kind = piece_sequence(SEED, 1)[0];
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> env;
        if (c.vorma)
            env.push_back({"MG_VORMA", c.vorma});
        RunResult run = run_zunbo("", c.args, c.keys, SEED, env);
        EXPECT_EQ(run.status, 3) << c.name;
        expect_title_screen();
        expect_empty_well();
        expect_piece(kind, c.x, 0);
        EXPECT_EQ(differences(run.screen, 64, 20, 164, 220), 0) << c.name;
    }
}

TEST(ZunboStartup, QuitEndsWithBlankScreenAndStatusZero)
{
    const char* scripts[] = {"esc\nq\n", "m\nesc\nQ\n", "esc\ns\nesc\nq\n"};
    for (const char* keys : scripts) {
        RunResult run = run_zunbo("", {}, keys, SEED);
        EXPECT_EQ(run.status, 0) << keys;
        EXPECT_TRUE(region_is(run.screen.data(), 0, 0, 639, 239, 0)) << keys;
        EXPECT_TRUE(run.out.empty()) << keys;
        EXPECT_FALSE(file_exists(run.dir + "/zunbo.scr")) << keys;
    }
}

// A FIFO under the score file's name would stop a program that opened it to
// read; it reads as no score file, and stays what it was.
TEST(ZunboStartup, ScoreFileThatIsAFifoReadsAsNone)
{
    std::string none = make_temp_dir();
    std::string fifo = make_temp_dir();
    std::string record = make_temp_dir();
    ASSERT_EQ(mkfifo((fifo + "/zunbo.scr").c_str(), 0644), 0);
    write_file_bytes(record + "/zunbo.scr", {77, 0});
    RunResult with_none = run_zunbo(none, {}, "wait 1\n", SEED);
    RunResult with_fifo = run_zunbo(fifo, {}, "wait 1\n", SEED);
    RunResult with_record = run_zunbo(record, {}, "wait 1\n", SEED);
    EXPECT_EQ(with_fifo.status, 3);
    EXPECT_EQ(with_fifo.screen, with_none.screen);
    EXPECT_NE(with_record.screen, with_none.screen);
    struct stat status;
    ASSERT_EQ(lstat((fifo + "/zunbo.scr").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

}  // namespace
