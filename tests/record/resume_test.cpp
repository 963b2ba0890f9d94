// A game in progress, kept in the game's folder as it goes: a game cut off
// mid-way (the key script used up, as a closed window or a kill would) comes
// back at the next start to the same screen memory, byte for byte, when Enter
// answers the offer; Esc, a game left by its own quit, a changed tile file
// and another person's key script each give a plain new game.
#include "run_program.h"
#include "traced_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

static const char ZUNBO_PLAY[] =
    "wait 3000\nright\nwait 7000\nx\nwait 500\nspace\nwait 4000\nleft\nleft\nwait 2500\n";
static const char POKURO_PLAY[] = "right\ndown\nspace\nwait 100\nright\nright\nspace\nwait 50\n";

struct Game {
    const char* name;
    const char* program;
    const char* play;
};

static const Game GAMES[] = {
    {"zunbo", ZUNBO_PATH, ZUNBO_PLAY},
    {"pokuro", POKURO_PATH, POKURO_PLAY},
};

static std::string game_folder()
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/pokuro.bf4", read_file_bytes(POKURO_TILE_FILE));
    return dir;
}

// A run in the game's folder with the game in progress kept, as a player's is.
static RunResult play(const Game& game, const std::string& dir, const std::string& keys,
                      std::vector<std::pair<std::string, std::string>> env = {})
{
    RunRequest request;
    request.program = game.program;
    request.keys = keys;
    request.dir = dir;
    request.env = {{"MG_RESUME", "1"}, {"MG_TIME", "4242"}};
    request.env.insert(request.env.end(), env.begin(), env.end());
    return run_program(request);
}

static std::string kept_file(const Game& game, const std::string& dir)
{
    return dir + "/" + game.name + ".resume";
}

TEST(Resume, AGameCutOffComesBackToTheSameScreenAndIsKeptStill)
{
    for (const Game& game : GAMES) {
        std::string dir = game_folder();
        RunResult cut = play(game, dir, game.play);
        ASSERT_EQ(cut.status, 3) << game.name << ": " << cut.err;
        ASSERT_TRUE(file_exists(kept_file(game, dir))) << game.name;

        // the clock the shell gives now is not the game's: the kept one holds
        RunResult back =
            play(game, dir, "enter\n", {{"MG_TIME", "99"}, {"MG_RECORD", dir + "/whole.keys"}});
        EXPECT_EQ(back.status, 3) << game.name << ": " << back.err;
        EXPECT_EQ(back.err, "") << game.name;
        EXPECT_EQ(back.screen, cut.screen) << game.name;

        RunResult again = play(game, dir, "enter\n");
        EXPECT_EQ(again.screen, cut.screen) << game.name << ": carried on twice";

        // a recording of the run that carried on holds the whole game
        RunRequest replay;
        replay.program = game.program;
        replay.dir = game_folder();
        replay.env = {{"MG_KEYS", dir + "/whole.keys"}};
        EXPECT_EQ(run_program(replay).screen, cut.screen) << game.name;
    }
}

// Only Enter or Esc answer the offer; keys after it go on with the game.
TEST(Resume, KeysAfterTheAnswerPlayOnFromWhereItWasLeft)
{
    const Game& game = GAMES[0];
    std::string whole = game_folder();
    RunResult straight = play(game, whole, std::string(game.play) + "right\nwait 900\n");

    std::string dir = game_folder();
    play(game, dir, game.play);
    RunResult back = play(game, dir, "x\nenter\nright\nwait 900\n");
    EXPECT_EQ(back.screen, straight.screen);
}

TEST(Resume, EscAQuitAChangedTileFileAndAStrangersScriptGiveANewGame)
{
    const Game& pokuro = GAMES[1];
    const std::string next = "left\nspace\nwait 20\n";
    RunResult fresh = play(pokuro, game_folder(), next);

    struct NewCase {
        const char* name;
        std::string first;   // the first run's keys
        std::string second;  // the second's
        bool change_tiles;
        const char* said;  // what the second run says, or null
    };
    const NewCase cases[] = {
        {"Esc at the offer", POKURO_PLAY, "esc\n" + next, false, nullptr},
        {"left by the Esc menu's Q", std::string(POKURO_PLAY) + "esc\nq\n", next, false, nullptr},
        {"a changed tile file", POKURO_PLAY, next, true,
         "pokuro: the game left unfinished is not carried on: pokuro.bf4 changed since it began\n"},
    };
    for (const NewCase& c : cases) {
        std::string dir = game_folder();
        play(pokuro, dir, c.first);
        if (c.change_tiles) {
            std::vector<uint8_t> tiles = read_file_bytes(dir + "/pokuro.bf4");
            tiles.back() ^= 0xFF;
            write_file_bytes(dir + "/pokuro.bf4", tiles);
        }
        RunResult second = play(pokuro, dir, c.second);
        EXPECT_EQ(second.err, c.said ? c.said : "") << c.name;
        if (!c.change_tiles) {
            EXPECT_EQ(second.screen, fresh.screen) << c.name;
        }
    }

    std::string left = game_folder();
    RunResult quit = play(pokuro, left, std::string(POKURO_PLAY) + "esc\nq\n");
    EXPECT_EQ(quit.status, 0);
    EXPECT_FALSE(file_exists(kept_file(pokuro, left))) << "a game left by its quit leaves nothing";
}

TEST(Resume, AnotherPersonsScriptNeitherMakesNorTakesTheGameKept)
{
    const Game& game = GAMES[1];
    std::string dir = game_folder();
    play(game, dir, game.play);
    std::vector<uint8_t> kept = read_file_bytes(kept_file(game, dir));

    RunRequest stranger;
    stranger.program = game.program;
    stranger.keys = "enter\nleft\nesc\nq\n";
    stranger.dir = dir;
    RunResult run = run_program(stranger);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file_bytes(kept_file(game, dir)), kept) << "left as it was";

    stranger.dir = game_folder();
    run_program(stranger);
    EXPECT_FALSE(file_exists(kept_file(game, stranger.dir)));
}

// A power cut can tear the last line: it is left out, and the game carried on.
TEST(Resume, ATornLastLineIsLeftOut)
{
    const Game& game = GAMES[0];
    std::string dir = game_folder();
    RunResult cut = play(game, dir, game.play);
    std::ofstream(kept_file(game, dir), std::ios::app) << "wai";
    RunResult back = play(game, dir, "enter\n");
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(back.screen, cut.screen);
}

// The records a game reached before it was cut off are saved again as it is
// carried on; they merge to the best, so nothing counts twice.
TEST(Resume, RecordsReachedBeforeTheCutAreNotCountedTwice)
{
    std::string drops;
    for (int i = 0; i < 40; ++i)
        drops += "space\nwait 200\n";
    const Game& game = GAMES[0];
    std::string dir = game_folder();
    RunResult cut = play(game, dir, drops + "wait 3000\ns\nwait 5000\nleft\nwait 4000\n");
    std::vector<uint8_t> records = read_file_bytes(dir + "/zunbo.scr");
    ASSERT_FALSE(records.empty()) << "the first game ended and saved its record";
    RunResult back = play(game, dir, "enter\n");
    EXPECT_EQ(back.screen, cut.screen);
    EXPECT_EQ(read_file_bytes(dir + "/zunbo.scr"), records);
}

// A game never played (the title screen looked at and left) leaves no file;
// a game carried on and cut off again, falling meanwhile, comes back there.
TEST(Resume, OnlyAGamePlayedIsKeptAndACarriedOnOneKeepsGoing)
{
    const Game& zunbo = GAMES[0];
    std::string dir = game_folder();
    EXPECT_EQ(play(zunbo, dir, "wait 9000\n").status, 3);
    EXPECT_FALSE(file_exists(kept_file(zunbo, dir)));

    play(zunbo, dir, zunbo.play);
    RunResult again = play(zunbo, dir, "enter\nwait 9000\n");
    RunResult back = play(zunbo, dir, "enter\n");
    EXPECT_EQ(back.screen, again.screen);
}

// The file's length at each sync the game asked of the disk, from a trace of
// its writes to it and its fdatasyncs: what a power cut at that moment leaves.
static std::vector<size_t> synced_lengths(const std::string& trace_path)
{
    static const std::regex WRITE(R"(write\(\d+<[^>]*\.resume>, ".*", (\d+))");
    std::ifstream trace(trace_path);
    std::vector<size_t> synced;
    size_t written = 0;
    std::string call;
    std::smatch found;
    while (std::getline(trace, call)) {
        if (std::regex_search(call, found, WRITE))
            written += std::stoul(found[1]);
        else if (call.find("fdatasync(") != std::string::npos &&
                 call.find(".resume>") != std::string::npos)
            synced.push_back(written);
    }
    return synced;
}

// Peeks of the wait lines in text: all of them, and those after its last
// key (none when it holds no key).
struct Waits {
    uint64_t all = 0;
    uint64_t after_key = 0;
    bool keyed = false;
};

static Waits waits_in(const std::string& text)
{
    std::istringstream lines(text);
    Waits waits;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("wait ", 0) == 0) {
            uint64_t peeks = std::stoull(line.substr(5));
            waits.all += peeks;
            waits.after_key += waits.keyed ? peeks : 0;
        } else if (line[0] != '#' && line.rfind("time ", 0) != 0 && line.rfind("pairs ", 0) != 0) {
            waits.after_key = 0;
            waits.keyed = true;
        }
    }
    return waits;
}

// A power cut while a piece falls loses at most five seconds of play, and no
// key a second old: a key played goes to the disk at the next second, a piece
// falling alone every fifth, so that a falling piece seldom wakes the disk.
// What is on the disk at any sync is whole lines, offered and carried on to
// the very screen it stands for.
TEST(Resume, APowerCutLosesAtMostFiveSecondsOfPlayAndNoKeyASecondOld)
{
    if (!strace_works())
        GTEST_SKIP() << "strace cannot trace here";
    const Game& zunbo = GAMES[0];
    const uint64_t SECOND = 6000;  // peeks at the speed played
    std::string dir = game_folder();
    RunRequest request;
    request.program = zunbo.program;
    request.keys = "wait 3000\nright\nwait 45000\n";
    request.dir = dir;
    request.env = {{"MG_RESUME", "1"}, {"MG_TIME", "4242"}, {"MG_SPEED", std::to_string(SECOND)}};
    run_under_strace(request,
                     {"-y", "-s", "4096", "-e", "trace=write,fdatasync", "-o", dir + "/trace.txt"});
    ASSERT_EQ(run_program(request).status, 3);
    std::vector<uint8_t> bytes = read_file_bytes(kept_file(zunbo, dir));
    std::string kept(bytes.begin(), bytes.end());
    std::vector<size_t> synced = synced_lengths(dir + "/trace.txt");
    ASSERT_FALSE(synced.empty());
    EXPECT_LE(synced.size(), 3u) << "the key's sync and one every five seconds (seven before)";

    size_t before = 0;
    synced.push_back(kept.size());  // a cut at the end
    for (size_t length : synced) {
        ASSERT_LE(length, kept.size());
        ASSERT_EQ(kept[length - 1], '\n') << "whole lines at " << length;
        Waits lost = waits_in(kept.substr(before, length - before));
        EXPECT_LE(lost.all, 5 * SECOND) << "unsynced before " << length;
        EXPECT_LE(lost.after_key, SECOND) << "a key left unsynced before " << length;
        before = length;
    }

    // the first cut after the key, as a power cut would leave it
    std::string cut_dir = game_folder();
    std::string cut = kept.substr(0, synced[0]);
    std::ofstream(kept_file(zunbo, cut_dir)) << cut;
    RunRequest straight;
    straight.program = zunbo.program;
    straight.keys = cut;
    RunResult replayed = run_program(straight);
    RunResult back = play(zunbo, cut_dir, "enter\n");
    EXPECT_EQ(back.err, "");
    EXPECT_EQ(back.screen, replayed.screen);
}
