// The game's own folder as a player meets it: the built programs run with
// MG_DATA naming a fresh folder, given the files that ship with them from
// beside the program. Each game gets only its own files; a wrong tile set
// name is explained on standard error; a shipped set that a run saved over
// comes back once the player removes it; a copy nobody changed follows a
// newer shipped file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "pokuro_run.h"
#include "tile_sets.h"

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

struct ExplainCase {
    const char* name;
    std::vector<std::string> args;
    const char* in_the_way;   // made in the folder first: "dir" or "junk", or none
    int status;
    std::string out;
    std::string err;          // {} stands for the folder
};

TEST(GameFolder, AFailedStartSaysWhichFileWhereAndWhichSetsAreThere)
{
    const ExplainCase cases[] = {
        {"a typo", {"dise"}, nullptr, 1, READ_ERROR,
         "pokuro: no tile file dise.bf4 in {}; the sets there: cards, dice, pokuro\n"},
        {"a name with a dot", {"dice.bf"}, nullptr, 1, READ_ERROR,
         "pokuro: no tile file dice.bf in {}; the sets there: cards, dice, pokuro\n"},
        {"a folder", {"q"}, "dir", 1, READ_ERROR,
         "pokuro: the tile file q.bf4 in {} cannot be loaded: it is a folder\n"},
        {"not a tile file", {"q"}, "junk", 1, READ_ERROR,
         "pokuro: the tile file q.bf4 in {} cannot be loaded: it is not a set of five 16 x 16 "
         "tiles (pokuro-tiles check q.bf4 tells what is wrong)\n"},
        {"a save that cannot be made", {"/s", "q"}, "dir", 1, "BF4 File: Write error!!\n",
         "pokuro: the tile file q.bf4 could not be saved in {}\n"},
        {"a start that works", {"dice"}, nullptr, 0, "", ""},
    };
    for (const ExplainCase& c : cases) {
        std::string folder = make_temp_dir() + "/pokuro";
        if (c.in_the_way) {
            mkdir(folder.c_str(), 0700);
            if (std::string(c.in_the_way) == "dir")
                mkdir((folder + "/q.bf4").c_str(), 0700);
            else
                write_file_bytes(folder + "/q.bf4", {'j', 'u', 'n', 'k'});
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

    write_file_bytes(place + "/dice.bf4", read_file_bytes(sets[2]));   // a new dice set
    std::vector<uint8_t> mine = read_file_bytes(sets[0]);
    write_file_bytes(folder + "/cards.bf4", mine);                      // the player's cards
    write_file_bytes(place + "/cards.bf4", read_file_bytes(sets[1]));   // and new cards shipped
    RunResult run = run_in_game_folder(program, folder, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file_bytes(folder + "/dice.bf4"), read_file_bytes(sets[2]));
    EXPECT_EQ(read_file_bytes(folder + "/cards.bf4"), mine);
    EXPECT_EQ(read_file_bytes(folder + "/pokuro.bf4"), read_file_bytes(sets[0]));
}

// MG_DATA=. leaves the folder the game was started in as the game alone
// leaves it: nothing copied, nothing remembered, nothing said.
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
    EXPECT_EQ(run.err, "");
}
