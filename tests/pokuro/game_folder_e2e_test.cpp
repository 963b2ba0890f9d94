// The game's own folder as a player meets it: the built programs run with
// MG_DATA naming a fresh folder, given the files that ship with them from
// beside the program. Each game gets only its own files; a wrong tile set
// name is explained on standard error; a shipped set that a run saved over
// comes back once the player removes it; a copy nobody changed follows a
// newer shipped file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "other_users.h"
#include "pokuro_run.h"
#include "tile_sets.h"
#include "traced_run.h"

namespace {

const char READ_ERROR[] = "BF4 File: Read error!!\n";
const char DUMP_AND_QUIT[] = "dump start.bin\nesc\nq\n";

// A run of a built program in the game's folder, started from another one;
// the key script's dumps go to the game's folder.
RunResult run_in_game_folder(const std::string& program, const std::string& folder,
                             const std::vector<std::string>& args, const std::string& keys = "")
{
    RunRequest request;
    request.program = program;
    request.args = args;
    request.keys = keys.empty() ? "off\n" : keys;
    request.env = {{"MG_DATA", folder}, {"MG_TIME", std::to_string(TEST_CLOCK)}};
    return run_program(request);
}

std::vector<std::string> visible_entries(const std::string& folder)
{
    std::vector<std::string> names = folder_entries(folder);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name[0] == '.'; }),
                names.end());
    return names;
}

// The program and its shipped files copied to a folder of their own, where
// a test may change what ships.
std::string program_copy(const std::vector<std::string>& shipped)
{
    std::string place = make_temp_dir();
    write_file_bytes(place + "/pokuro", read_file_bytes(POKURO_PROGRAM));
    chmod((place + "/pokuro").c_str(), 0755);
    for (const std::string& file : shipped)
        write_file_bytes(place + "/" + tile_set_name(file) + ".bf4", read_file_bytes(file));
    return place;
}

// The names the record of shipped copies holds, sorted.
std::vector<std::string> recorded_names(const std::string& folder)
{
    std::vector<std::string> names;
    std::ifstream record(folder + "/.shipped-copies");
    std::string line;
    while (std::getline(record, line))
        names.push_back(line.size() > 17 ? line.substr(17) : "(a short line) " + line);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> shipped_names()
{
    std::vector<std::string> names;
    for (const std::string& file : built_tile_sets())
        names.push_back(tile_set_name(file) + ".bf4");
    std::sort(names.begin(), names.end());
    return names;
}

// The entries of the folder that are neither the sets nor the record.
std::vector<std::string> left_over(const std::string& folder)
{
    std::vector<std::string> names = folder_entries(folder), sets = shipped_names();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& name) {
                                   return name == ".shipped-copies" ||
                                          std::find(sets.begin(), sets.end(), name) != sets.end();
                               }),
                names.end());
    return names;
}

}  // namespace

TEST(GameFolder, EachGameGetsOnlyTheFilesThatShipWithIt)
{
    std::string pokuro_folder = make_temp_dir() + "/pokuro";
    std::string zunbo_folder = make_temp_dir() + "/zunbo";
    EXPECT_EQ(run_in_game_folder(POKURO_PROGRAM, pokuro_folder, {}).status, 0);
    EXPECT_EQ(run_in_game_folder(ZUNBO_PROGRAM, zunbo_folder, {}).status, 0);
    std::vector<std::string> sets;
    for (const std::string& file : built_tile_sets())
        sets.push_back(tile_set_name(file) + ".bf4");
    std::sort(sets.begin(), sets.end());
    EXPECT_EQ(visible_entries(pokuro_folder), sets);
    EXPECT_EQ(folder_entries(zunbo_folder), std::vector<std::string>{});
    for (const std::string& file : built_tile_sets())
        EXPECT_EQ(read_file_bytes(pokuro_folder + "/" + tile_set_name(file) + ".bf4"),
                  read_file_bytes(file));
}

// A sound tile file of count blank tiles, size x size pixels each.
static std::vector<uint8_t> tile_file(uint8_t size, uint8_t count)
{
    std::vector<uint8_t> bytes = {0x42, 0x46, 0x34, 0x1A, size, 0, size, 0, count, 0};
    bytes.resize(bytes.size() + size_t(size / 4) * size * count, 0);
    return bytes;
}

struct ExplainCase {
    const char* name;
    std::vector<std::string> args;
    const char* in_the_way;  // made in the folder first: "dir", "junk", "four" (16 x 16 tiles)
                             // or "small" (five 8 x 8), or none
    int status;
    std::string out;
    std::string err;  // {} stands for the folder
};

TEST(GameFolder, AFailedStartSaysWhichFileWhereAndWhichSetsAreThere)
{
    const ExplainCase cases[] = {
        {"a typo",
         {"dise"},
         nullptr,
         1,
         READ_ERROR,
         "pokuro: no tile file dise.bf4 in {}; the sets there: cards, dice, pokuro\n"},
        {"a name with a dot",
         {"dice.bf"},
         nullptr,
         1,
         READ_ERROR,
         "pokuro: no tile file dice.bf in {}; the sets there: cards, dice, pokuro\n"},
        {"a folder",
         {"q"},
         "dir",
         1,
         READ_ERROR,
         "pokuro: the tile file q.bf4 in {} cannot be loaded: it is a folder\n"},
        {"not a tile file",
         {"q"},
         "junk",
         1,
         READ_ERROR,
         "pokuro: the tile file q.bf4 in {} cannot be loaded: it is not a set of five 16 x 16 "
         "tiles (pokuro-tiles check q.bf4 tells what is wrong)\n"},
        {"too few tiles",
         {"q"},
         "four",
         1,
         READ_ERROR,
         "pokuro: the tile file q.bf4 in {} cannot be loaded: pokuro needs five 16 x 16 tiles; "
         "this one has 4\n"},
        {"small tiles",
         {"q"},
         "small",
         1,
         READ_ERROR,
         "pokuro: the tile file q.bf4 in {} cannot be loaded: pokuro needs five 16 x 16 tiles; "
         "this one has 5 of 8 x 8\n"},
        {"a save that cannot be made",
         {"/s", "q"},
         "dir",
         1,
         "BF4 File: Write error!!\n",
         "pokuro: the tile file q.bf4 could not be saved in {}\n"},
        {"a start that works", {"dice"}, nullptr, 0, "", ""},
    };
    for (const ExplainCase& c : cases) {
        std::string folder = make_temp_dir() + "/pokuro";
        if (c.in_the_way) {
            mkdir(folder.c_str(), 0700);
            if (std::string(c.in_the_way) == "dir")
                mkdir((folder + "/q.bf4").c_str(), 0700);
            else if (std::string(c.in_the_way) == "junk")
                write_file_bytes(folder + "/q.bf4", {'j', 'u', 'n', 'k'});
            else
                write_file_bytes(folder + "/q.bf4", std::string(c.in_the_way) == "four"
                                                        ? tile_file(16, 4)
                                                        : tile_file(8, 5));
        }
        RunResult run = run_in_game_folder(POKURO_PROGRAM, folder, c.args, "esc\nq\n");
        std::string err = c.err;
        if (size_t at = err.find("{}"); at != std::string::npos)
            err.replace(at, 2, folder);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, err) << c.name;
    }
}

// pokuro /s with nothing drawn saves five blank tiles over the default set,
// as the game does; the player is told, and once the file is removed the next
// start has the shipped set again.
TEST(GameFolder, ASavedOverShippedSetComesBackOnceRemoved)
{
    std::string folder = make_temp_dir() + "/pokuro";
    RunResult first = run_in_game_folder(POKURO_PROGRAM, folder, {}, DUMP_AND_QUIT);
    std::vector<uint8_t> standard = read_file_bytes(folder + "/start.bin");
    ASSERT_EQ(first.status, 0) << first.err;

    RunResult saved = run_in_game_folder(POKURO_PROGRAM, folder, {"/s"});
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.out, "");
    std::string file = folder + "/pokuro.bf4";
    EXPECT_EQ(saved.err, "pokuro: pokuro.bf4 in " + folder +
                             " is no longer the shipped one; remove it (rm '" + file +
                             "') and the next start puts the shipped one back\n");
    std::vector<uint8_t> blank = {0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 5, 0};
    blank.resize(330, 0);
    EXPECT_EQ(read_file_bytes(file), blank);

    // A script's dump makes only new files: each run's goes where none is.
    ASSERT_EQ(unlink((folder + "/start.bin").c_str()), 0);
    RunResult empty_board = run_in_game_folder(POKURO_PROGRAM, folder, {}, DUMP_AND_QUIT);
    EXPECT_EQ(empty_board.err, "") << "told once";
    EXPECT_NE(read_file_bytes(folder + "/start.bin"), standard);
    EXPECT_EQ(read_file_bytes(file), blank) << "the player's file stays";

    ASSERT_EQ(unlink(file.c_str()), 0);
    ASSERT_EQ(unlink((folder + "/start.bin").c_str()), 0);
    RunResult again = run_in_game_folder(POKURO_PROGRAM, folder, {}, DUMP_AND_QUIT);
    EXPECT_EQ(read_file_bytes(folder + "/start.bin"), standard);
}

// What ships changes (a newer release): the copy the machine made follows it
// while nobody changed it, and a file the player changed stays theirs.
TEST(GameFolder, AnUnchangedCopyFollowsTheShippedFileAndThePlayersStays)
{
    std::vector<std::string> sets = built_tile_sets();
    std::string place = program_copy(sets);
    std::string program = place + "/pokuro";
    std::string folder = make_temp_dir() + "/pokuro";
    ASSERT_EQ(run_in_game_folder(program, folder, {}).status, 0);

    write_file_bytes(place + "/dice.bf4", read_file_bytes(sets[2]));  // a new dice set
    std::vector<uint8_t> mine = read_file_bytes(sets[0]);
    write_file_bytes(folder + "/cards.bf4", mine);                     // the player's cards
    write_file_bytes(place + "/cards.bf4", read_file_bytes(sets[1]));  // and new cards shipped
    RunResult run = run_in_game_folder(program, folder, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file_bytes(folder + "/dice.bf4"), read_file_bytes(sets[2]));
    EXPECT_EQ(read_file_bytes(folder + "/cards.bf4"), mine);
    EXPECT_EQ(read_file_bytes(folder + "/pokuro.bf4"), read_file_bytes(sets[0]));
}

// MG_DATA=. leaves the folder the game was started in as the game alone
// leaves it: nothing copied, nothing remembered, nothing said but where a
// tile file that is not there was looked for.
TEST(GameFolder, TheStartFolderGetsNothingButWhatTheGameWrites)
{
    std::string folder = make_temp_dir();
    RunRequest request;
    request.program = POKURO_PROGRAM;
    request.args = {"/s"};
    request.dir = folder;
    request.env = {{"MG_DATA", "."}, {"MG_SCREEN_DUMP", ""}};
    RunResult run = run_program(request);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"pokuro.bf4"});
    request.args = {"dise"};
    run = run_program(request);
    EXPECT_EQ(run.out, READ_ERROR);
    EXPECT_EQ(run.err, "pokuro: no tile file dise.bf4 in " + folder + "; the sets there: pokuro\n");
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"pokuro.bf4"});
}

// Games started at once in an empty folder take turns on the record of the
// copies, so each copy is remembered and follows a newer release.
TEST(GameFolder, GamesStartedAtOnceKeepEveryCopyInTheRecord)
{
    const int ROUNDS = 10;
    const int GAMES = 20;
    for (int round = 0; round < ROUNDS; ++round) {
        std::string folder = make_temp_dir() + "/pokuro";
        std::vector<Running> runs;
        for (int game = 0; game < GAMES; ++game) {
            RunRequest request;
            request.program = POKURO_PROGRAM;
            request.keys = "off\n";
            request.env = {{"MG_DATA", folder}, {"MG_SCREEN_DUMP", ""}};
            runs.push_back(start_program(request));
        }
        for (Running& run : runs)
            EXPECT_EQ(finish_program(run).status, 0);
        EXPECT_EQ(recorded_names(folder), shipped_names()) << "round " << round;
        EXPECT_EQ(left_over(folder), std::vector<std::string>{}) << "round " << round;
    }
}

struct NotCopiedCase {
    const char* name;
    std::string inject;  // strace's fault; empty: the folder is read-only to the player
};

// pokuro's own set is there; the others cannot be put beside it. The game
// says so on one line and starts as it would.
TEST(GameFolder, AShippedFileThatCannotBeCopiedIsSaidOnceAndTheGameStarts)
{
    const NotCopiedCase cases[] = {
        {"a folder the player made read-only", ""},
        {"no room found at the sync", "fsync:error=ENOSPC"},
    };
    std::vector<std::string> sets = built_tile_sets();
    for (const NotCopiedCase& c : cases) {
        if (c.inject.empty() ? !other_users_work() && geteuid() == 0 : !strace_works()) {
            std::printf("skipped: %s (no way to run it here)\n", c.name);
            continue;
        }
        std::string home = make_temp_dir();
        std::string folder = home + "/pokuro";
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        write_file_bytes(folder + "/pokuro.bf4", read_file_bytes(sets[0]));
        RunRequest request;
        request.program = POKURO_PROGRAM;
        request.keys = "esc\n";
        request.dir = make_temp_dir();
        request.env = {
            {"MG_DATA", folder}, {"MG_TIME", std::to_string(TEST_CLOCK)}, {"MG_SCREEN_DUMP", ""}};
        if (c.inject.empty()) {
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
            ASSERT_EQ(chmod(home.c_str(), 0755), 0);
            ASSERT_EQ(chmod(request.dir.c_str(), 0777), 0);
            if (geteuid() == 0)
                run_bound_by_modes(request);
        } else {
            run_under_strace(request, {"-o", "/dev/null", "-e", "inject=" + c.inject});
        }
        RunResult run = run_program(request);
        std::string reason = c.inject.empty() ? "Permission denied" : "No space left on device";
        EXPECT_EQ(run.status, 3) << c.name << ": the key script ran out in the game";
        EXPECT_EQ(run.err, "pokuro: the shipped dice.bf4, cards.bf4 could not be put in " + folder +
                               " (" + reason + "); the game starts without them\n")
            << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"pokuro.bf4"}) << c.name;
        chmod(folder.c_str(), 0700);
    }
}

// A signal to end that comes while the folder is given its copies ends the
// run as one that comes during the game: the copy whole, the screen dumped,
// status 0.
TEST(GameFolder, ASignalDuringTheCopyEndsTheRunAsDuringTheGame)
{
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace here";
    for (const char* signal : {"SIGTERM", "SIGINT", "SIGHUP"}) {
        std::string folder = make_temp_dir() + "/pokuro";
        RunRequest request;
        request.program = POKURO_PROGRAM;
        run_under_strace(request, {"-o", "/dev/null", "-e",
                                   std::string("inject=fsync:signal=") + signal + ":when=1"});
        request.keys = "wait 100\nesc\n";
        request.env = {{"MG_DATA", folder}, {"MG_TIME", std::to_string(TEST_CLOCK)}};
        RunResult run = run_program(request);
        EXPECT_EQ(run.status, 0) << signal;
        EXPECT_EQ(run.err, "") << signal;
        EXPECT_EQ(run.screen.size(), 65536u) << signal;
        for (const std::string& file : built_tile_sets())
            EXPECT_EQ(read_file_bytes(folder + "/" + tile_set_name(file) + ".bf4"),
                      read_file_bytes(file))
                << signal;
        EXPECT_EQ(left_over(folder), std::vector<std::string>{}) << signal;
    }
}

// Each copy's bytes are synced before it takes its name, so that a crash
// after the start never finds a named copy without them.
TEST(GameFolder, ACopyIsSyncedBeforeItTakesItsName)
{
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace here";
    std::string log = make_temp_dir() + "/calls";
    std::string folder = make_temp_dir() + "/pokuro";
    RunRequest request;
    request.program = POKURO_PROGRAM;
    run_under_strace(request, {"-o", log, "-e", "trace=fsync,rename,renameat2,link,linkat"});
    request.keys = "off\n";
    request.env = {{"MG_DATA", folder}, {"MG_SCREEN_DUMP", ""}};
    ASSERT_EQ(run_program(request).status, 0);
    std::ifstream calls(log);
    std::string line;
    bool synced = false;
    int named = 0;
    while (std::getline(calls, line)) {
        if (line.find("fsync(") != std::string::npos)
            synced = true;
        for (const std::string& set : shipped_names())
            if (line.find("/" + set + "\"") != std::string::npos &&
                line.find(" = 0") != std::string::npos) {
                EXPECT_TRUE(synced) << line;
                synced = false;
                ++named;
            }
    }
    EXPECT_EQ(named, static_cast<int>(shipped_names().size()));
}

// A copy killed part way leaves nothing the next start keeps: the machine's
// temporaries, its own and those of earlier versions, go; the player's
// files of like names stay.
TEST(GameFolder, WhatAKilledCopyLeftGoesAtTheNextStartAndThePlayersFilesStay)
{
    const std::vector<std::string> players = {".dice.bf4.mine", "dice.bf4.Ab3dEf", ".dice.bf4.save-1"};
    std::string folder = make_temp_dir() + "/pokuro";
    if (strace_works()) {
        RunRequest killed;
        killed.program = POKURO_PROGRAM;
        run_under_strace(killed, {"-o", "/dev/null", "-e", "inject=write:signal=SIGKILL:when=2"});
        killed.keys = "off\n";
        killed.env = {{"MG_DATA", folder}, {"MG_SCREEN_DUMP", ""}};
        EXPECT_EQ(run_program(killed).status, 128 + SIGKILL);
    } else {
        std::printf("skipped: the kill (strace cannot trace here)\n");
        mkdir(folder.c_str(), 0700);
    }
    for (const char* name : {".dice.bf4.save-abc123", ".cards.bf4.Ab3dEf"})
        write_file_bytes(folder + "/" + name, {'h', 'a', 'l', 'f'});
    for (const std::string& name : players)
        write_file_bytes(folder + "/" + name, {'m', 'i', 'n', 'e'});
    EXPECT_EQ(run_in_game_folder(POKURO_PROGRAM, folder, {}).status, 0);
    std::vector<std::string> expected = players;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left_over(folder), expected);
    for (const std::string& name : players)
        EXPECT_EQ(read_file_bytes(folder + "/" + name), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    for (const std::string& file : built_tile_sets())
        EXPECT_EQ(read_file_bytes(folder + "/" + tile_set_name(file) + ".bf4"), read_file_bytes(file));
}

// A folder name the system would refuse part way down is refused whole,
// before any folder is made.
TEST(GameFolder, AnOverLongFolderIsRefusedBeforeAnyIsMade)
{
    std::string base = make_temp_dir();
    std::string deep = base;
    for (int i = 0; i < 20; ++i)
        deep += "/" + std::string(250, 'a');
    const std::string long_name = base + "/" + std::string(256, 'b') + "/pokuro";
    for (const std::string& folder : {deep, long_name}) {
        RunResult run = run_in_game_folder(POKURO_PROGRAM, folder, {});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err,
                  "pokuro: MG_DATA=" + folder.substr(0, 60) + "...: too long a name for a folder\n");
        EXPECT_EQ(folder_entries(base), std::vector<std::string>{});
    }
}

// The folder the game was started in is asked for only to make a relative
// path whole: one since removed, or deeper than a name reaches, stops no
// game whose paths are whole.
TEST(GameFolder, AGoneOrDeepStartFolderStopsNoGameWhosePathsAreWhole)
{
    const std::string steps = "for i in $(seq 20); do mkdir " + std::string(250, 'c') + " && cd " +
                              std::string(250, 'c') + " || exit 9; done; ";
    const struct {
        const char* name;
        std::string into;  // shell steps from a fresh folder into the start folder
    } cases[] = {
        {"a removed start folder", "mkdir gone && cd gone && rmdir ../gone && "},
        {"a start folder deeper than a name reaches", steps},
    };
    for (const auto& c : cases) {
        std::string folder = make_temp_dir() + "/pokuro";
        RunRequest request;
        request.program = "/bin/bash";
        request.args = {"-c", c.into + "exec \"$0\"", POKURO_PROGRAM};
        request.keys = "esc\nq\n";
        request.env = {{"MG_DATA", folder}, {"MG_TIME", std::to_string(TEST_CLOCK)}};
        RunResult run = run_program(request);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
        EXPECT_EQ(run.screen.size(), 65536u) << c.name;
    }
}

// ./play runs the built game in the folder player-folder names, which is the
// one the installed game runs in, by the one rule: an installed copy of the
// program (its tile files in ../share/handheld-puzzles) and the tool agree,
// a HOME that is no folder included.
TEST(GameFolder, PlayRunsTheBuiltGameWhereTheInstalledOneRuns)
{
    std::string root = make_temp_dir();
    mkdir((root + "/bin").c_str(), 0755);
    mkdir((root + "/share").c_str(), 0755);
    mkdir((root + "/share/handheld-puzzles").c_str(), 0755);
    write_file_bytes(root + "/bin/pokuro", read_file_bytes(POKURO_PROGRAM));
    chmod((root + "/bin/pokuro").c_str(), 0755);
    for (const std::string& file : built_tile_sets())
        write_file_bytes(root + "/share/handheld-puzzles/" + tile_set_name(file) + ".bf4",
                         read_file_bytes(file));
    std::string home = make_temp_dir();
    const struct {
        const char* name;
        std::string data_home, home;  // "unset": not set at all
        std::string folder;           // empty: none to be had
    } cases[] = {
        {"XDG_DATA_HOME", home + "/data", home, home + "/data/pokuro"},
        {"no XDG_DATA_HOME", "unset", home, home + "/.local/share/pokuro"},
        {"a relative XDG_DATA_HOME", "data", home, home + "/.local/share/pokuro"},
        {"a relative HOME", "unset", "here", ""},
        {"no HOME", "unset", "unset", ""},
    };
    for (const auto& c : cases) {
        RunRequest tool;
        tool.program = "/usr/bin/env";
        tool.args = {"-u", "XDG_DATA_HOME", "-u", "HOME"};
        for (const auto& [variable, value] : {std::pair{"XDG_DATA_HOME", c.data_home}, {"HOME", c.home}})
            if (value != "unset")
                tool.args.push_back(std::string(variable) + "=" + value);
        RunRequest game = tool;
        tool.args.insert(tool.args.end(), {PLAYER_FOLDER_PROGRAM, "pokuro"});
        game.args.push_back(root + "/bin/pokuro");
        game.keys = "off\n";
        RunResult told = run_program(tool);
        RunResult played = run_program(game);
        if (c.folder.empty()) {
            EXPECT_EQ(told.status, 2) << c.name;
            EXPECT_EQ(played.status, 2) << c.name;
            EXPECT_EQ(told.err, played.err) << c.name;
            EXPECT_EQ(told.out, "") << c.name;
        } else {
            EXPECT_EQ(told.status, 0) << c.name;
            EXPECT_EQ(told.out, c.folder + "\n") << c.name;
            EXPECT_EQ(played.status, 0) << c.name << played.err;
            EXPECT_TRUE(file_exists(c.folder + "/pokuro.bf4")) << c.name;
        }
    }
}
