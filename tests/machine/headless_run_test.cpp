// Headless runs of a small probe program: what the key script and the machine's
// variables make of peeks, console reads and the screen.
#include "run_program.h"

#include <gtest/gtest.h>

static RunResult probe(const std::string& keys, const std::vector<std::string>& steps,
                       std::vector<std::pair<std::string, std::string>> env = {})
{
    RunRequest request;
    request.program = PROBE_PATH;
    request.args = steps;
    request.keys = keys;
    request.env = env;
    return run_program(request);
}

struct HeadlessCase {
    const char* name;
    const char* keys;
    const char* steps;
    const char* vorma;
    const char* out;
    int status;
};

static const HeadlessCase HEADLESS_CASES[] = {
    {"wait answers no key N times", "wait 2\na\n", "ppprp", "1", "- - 1E61 61 ", 3},
    {"console read passes over waits", "wait 100\nz\n", "r", "1", "7A end\n", 0},
    {"cursor key is two bytes", "up\nq\n", "prprp", "1", "48E0 E0 48E0 48 1071 end\n", 0},
    {"cursor key is one byte without the resident program", "up\nq\n", "prp", "0", "48E0 E0 1071 end\n",
     0},
    {"a second read swallows the next key", "up\nq\ns\n", "prrp", "0", "48E0 E0 71 1F73 end\n", 0},
    {"a raw key with character 00h is two bytes", "0x3B00\n", "prrp", "0", "3B00 00 3B ", 3},
    {"used up at a console read", "a\n", "rr", "1", "61 ", 3},
    {"empty script switches off at the first peek", "# nothing\n", "p", "1", "", 3},
    {"off switches off as closing the window does", "a\noff\nb\n", "rp", "1", "61 ", 0},
    {"the script's pair mode holds over MG_VORMA", "pairs off\nup\nq\n", "prp", "1",
     "48E0 E0 1071 end\n", 0},
};

TEST(HeadlessRun, KeyScriptTable)
{
    for (const HeadlessCase& c : HEADLESS_CASES) {
        RunResult run = probe(c.keys, {c.steps}, {{"MG_VORMA", c.vorma}});
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.status, c.status) << c.name;
    }
}

TEST(HeadlessRun, DumpsShowWhatWasDrawnBeforeThem)
{
    RunResult run = probe("dump first.bin\nwait 1\ndump second.bin\nx\n", {"psspr"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> first = read_file_bytes(run.dir + "/first.bin");
    std::vector<uint8_t> second = read_file_bytes(run.dir + "/second.bin");
    ASSERT_EQ(first.size(), 65536u);
    ASSERT_EQ(second.size(), 65536u);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(second[0], 2);
    EXPECT_EQ(run.screen.size(), 65536u);
}

TEST(HeadlessRun, ScreenDumpWrittenAtPowerOff)
{
    RunResult run = probe("a\n", {"srsp"});
    EXPECT_EQ(run.status, 3);
    ASSERT_EQ(run.screen.size(), 65536u);
    EXPECT_EQ(run.screen[0], 2);
}

TEST(HeadlessRun, FixedClock)
{
    RunResult run = probe("", {"t"}, {{"MG_TIME", "1234"}});
    EXPECT_EQ(run.out, "1234 end\n");
}

struct BadSetting {
    const char* name;
    const char* value;
    const char* said;
};

static const BadSetting BAD_SETTINGS[] = {
    {"MG_TIME", "soon", "MG_TIME=soon"},
    {"MG_TIME", "4294967296", "MG_TIME=4294967296"},
    {"MG_TIME", "1\n2", "MG_TIME=1\\x0A2: not"},
    {"MG_SPEED", "-5", "MG_SPEED=-5"},
    {"MG_RESUME", "yes", "MG_RESUME=yes: not 0 or 1"},
    {"MG_RESUME", "01", "MG_RESUME=01: not 0 or 1"},
    {"MG_VORMA", "off", "MG_VORMA=off: not 0 or 1"},
    {"MG_VORMA", "no", "MG_VORMA=no: not 0 or 1"},
    {"MG_VORMA", "false", "MG_VORMA=false: not 0 or 1"},
    {"MG_VORMA", "00", "MG_VORMA=00: not 0 or 1"},
    {"MG_DISPLAY", "teletype", "MG_DISPLAY=teletype"},
    {"MG_KEYS", "/nonexistent/keys", "/nonexistent/keys"},
    {"MG_KEYS", "/dev/zero", "MG_KEYS: /dev/zero:1: control byte in line '\\x00\\x00"},
};

TEST(HeadlessRun, BadSettingsStopWithOneLineAndStatus2)
{
    for (const BadSetting& bad : BAD_SETTINGS) {
        RunResult run = probe("a\n", {"p"}, {{bad.name, bad.value}});
        EXPECT_EQ(run.status, 2) << bad.name;
        EXPECT_EQ(run.out, "") << bad.name;
        EXPECT_NE(run.err.find(bad.said), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

// A typo's variable is said on one line, and the run goes on as without it.
TEST(HeadlessRun, AVariableThatIsNoSettingIsSaidAndPassedOver)
{
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"MG_SPED", "machine_probe: MG_SPED is no setting (MG_SPEED?); it is passed over\n"},
        {"MG_KEY", "machine_probe: MG_KEY is no setting (MG_KEYS?); it is passed over\n"},
        {"MG_WHATEVER", "machine_probe: MG_WHATEVER is no setting; it is passed over\n"},
    };
    for (const auto& c : cases) {
        RunResult run = probe("a\n", {"p"}, {{c.name, "1"}});
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, "1E61 end\n") << c.name;
        EXPECT_EQ(run.err, c.said) << c.name;
    }
}

TEST(HeadlessRun, MalformedScriptStopsBeforeTheProgramRuns)
{
    RunResult run = probe("up\nwait\n", {"t"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("/.keys:2: 'wait' needs a number of peeks"), std::string::npos) << run.err;
}
