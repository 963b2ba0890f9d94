// Start-up of the built pokuro: arguments, usage text, make-tiles mode, the
// tile and score files, and the exit statuses.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "pokuro_run.h"
#include "screen_check.h"

namespace {

// Starts the built pokuro in a new folder with chosen arguments, files and keys, and compares its
// exit status, output, screen and files with what a start should give. Where the game should come
// up, the key script dumps the screen before esc and q, and the dump is compared with
// start_screen(). Where the program should end early, its screen must equal ZERO_SCREEN. Both
// error texts are expected in run.out, together with status 1.
const char READ_ERROR[] = "BF4 File: Read error!!\n";
const char WRITE_ERROR[] = "BF4 File: Write error!!\n";
const std::vector<uint8_t> ZERO_SCREEN(65536, 0);

// Builds the expected screen through the expect_ calls, which share one picture that
// expected_screen() returns. The game's own counters are fixed at 240 tiles left and score 0; only
// the records and the cursor vary. The board is the first deal of TEST_CLOCK, so a run under
// another clock would not match.
std::vector<uint8_t> start_screen(int16_t hi_rest = 240, int16_t hi_score = 0, Cell cursor = {0, 0})
{
    expect_title_screen();
    expect_counters(240, 0, hi_rest, hi_score);
    expect_board(first_deal(TEST_CLOCK));
    expect_cursor(cursor);
    return expected_screen();
}

}  // namespace

TEST(Startup, NoArgumentsLoadsPokuroBf4AndQuitsWithStatusZero)
{
    std::string folder = folder_with_tiles();
    RunResult run = run_pokuro(folder, {}, "dump start\nesc\nq\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(screen_difference(dump_in(folder, "start"), start_screen()), "");
    ASSERT_EQ(run.screen.size(), 65536u);
    // This is the screen after q, not the dump: quitting must leave these rows blank.
    EXPECT_TRUE(region_is(run.screen.data(), 0, 0, 639, 239, 0));
    // No move was made, so there is no record to save.
    EXPECT_FALSE(file_exists(folder + "/pokuro.scr"));
}

// One command line and how often the usage text must appear for it, once for each switch that is
// not known.
struct UsageCase {
    std::vector<std::string> args;
    int times;
};

TEST(Startup, UsageTextIsPrintedAndTheGameStartsAnyway)
{
    // In the last case -h and /? each print the text, while /m is a known option and prints
    // nothing, which makes 2.
    const UsageCase cases[] = {
        {{"/?"}, 1}, {{"/x", "/y"}, 2}, {{"-"}, 1}, {{"/"}, 1}, {{"-h", "/m", "/?"}, 2},
    };
    for (const UsageCase& c : cases) {
        std::string folder = folder_with_tiles();
        RunResult run = run_pokuro(folder, c.args, "dump start\nesc\nq\n");
        EXPECT_EQ(run.status, 0) << c.args[0];
        EXPECT_EQ(run.out, repeat(USAGE_TEXT, c.times)) << c.args[0];
        EXPECT_EQ(screen_difference(dump_in(folder, "start"), start_screen()), "") << c.args[0];
    }
}

struct KeyboardCase {
    std::vector<std::string> args;
    // Value for MG_VORMA: "1" when the resident keyboard program is there, "0" when it is not.
    const char* vorma;
    Cell cursor;
};

TEST(Startup, OptionMTakesCursorKeysAsOneConsoleByte)
{
    // Without the resident keyboard program a cursor key is one console
    // byte; pair mode then swallows the key after it.
    const KeyboardCase cases[] = {
        {{}, "1", {1, 1}},        {{"/m"}, "0", {1, 1}}, {{"-M"}, "0", {1, 1}},
        {{"/mono"}, "0", {1, 1}}, {{}, "0", {1, 0}},
    };
    for (const KeyboardCase& c : cases) {
        std::string folder = folder_with_tiles();
        RunResult run = run_pokuro(folder, c.args, "right\ndown\ndump moved\nesc\nq\n", TEST_CLOCK,
                                   {{"MG_VORMA", c.vorma}});
        std::string name = (c.args.empty() ? "no option" : c.args[0]) + std::string(" vorma ") + c.vorma;
        EXPECT_EQ(screen_difference(dump_in(folder, "moved"), start_screen(240, 0, c.cursor)), "")
            << name;
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.out, "") << name;
    }
}

TEST(Startup, OptionSSavesTheTopLeftStripAndDrawsNothing)
{
    // The header is the tag, then width 16, height 16 and 5 tiles as little-endian 16-bit values.
    // At four pixels a byte a tile takes 64 bytes, so the file is 10 + 5 * 64 = 330 bytes, all
    // zero after the header because nothing was drawn.
    std::vector<uint8_t> file = {0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 5, 0};
    file.resize(330, 0);
    for (const char* option : {"/s", "-S", "/save"}) {
        std::string folder = make_temp_dir();
        RunResult run = run_pokuro(folder, {option}, "");
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.out, "") << option;
        EXPECT_EQ(read_file_bytes(folder + "/pokuro.bf4"), file) << option;
        EXPECT_EQ(run.screen, ZERO_SCREEN) << option;
        EXPECT_FALSE(file_exists(folder + "/pokuro.scr")) << option;
    }
    std::string folder = make_temp_dir();
    RunResult run = run_pokuro(folder, {"/s", "tiles"}, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file_bytes(folder + "/tiles.bf4"), file);
    EXPECT_FALSE(file_exists(folder + "/pokuro.bf4"));
}

TEST(Startup, OptionSThatCannotWriteSaysSo)
{
    std::string folder = make_temp_dir();
    // The folder nodir does not exist, so the file cannot be created.
    RunResult run = run_pokuro(folder, {"/s", "nodir/t.bf4"}, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, WRITE_ERROR);
    EXPECT_EQ(run.screen, ZERO_SCREEN);
}

struct BadTileCase {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: no file at all
};

TEST(Startup, TileFileThatCannotBeUsedEndsWithReadError)
{
    // Each file is wrong in one respect only: here the block is complete for four tiles, 4 * 64 =
    // 256 bytes, and just the count is off. The fill 0x55 is shade 1 in every pixel, so a tile
    // drawn in spite of the error would show against ZERO_SCREEN.
    std::vector<uint8_t> four_tiles = {0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 4, 0};
    four_tiles.resize(10 + 256, 0x55);
    // An 8 x 8 tile takes 16 bytes, so 80 bytes are a complete block of five.
    std::vector<uint8_t> small_tiles = {0x42, 0x46, 0x34, 0x1A, 8, 0, 8, 0, 5, 0};
    small_tiles.resize(10 + 80, 0x55);
    // Five 16 x 16 tiles need 320 bytes; this block has 319.
    std::vector<uint8_t> short_block = {0x42, 0x46, 0x34, 0x1A, 16, 0, 16, 0, 5, 0};
    short_block.resize(10 + 319, 0x55);
    std::vector<uint8_t> wrong_tag = read_file_bytes(POKURO_TILE_FILE);
    wrong_tag[3] = 0;
    const BadTileCase cases[] = {
        {"missing", {}},
        {"four tiles", four_tiles},
        {"8 x 8 tiles", small_tiles},
        {"block one byte short", short_block},
        {"tag ending in 00h", wrong_tag},
        {"three bytes", {0x42, 0x46, 0x34}},
    };
    for (const BadTileCase& c : cases) {
        std::string folder = make_temp_dir();
        if (!c.bytes.empty())
            write_file_bytes(folder + "/pokuro.bf4", c.bytes);
        // A record is in place beforehand, so that a failed start that rewrote the score file
        // would be noticed.
        write_file_bytes(folder + "/pokuro.scr", {1, 0, 2, 0});
        RunResult run = run_pokuro(folder, {}, "esc\nq\n");
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, READ_ERROR) << c.name;
        EXPECT_EQ(run.screen, ZERO_SCREEN) << c.name;
        EXPECT_EQ(read_file_bytes(folder + "/pokuro.scr"), (std::vector<uint8_t>{1, 0, 2, 0})) << c.name;
    }
}

// A FIFO under a game file's name would stop a program that opened it to
// read: it reads as a file that cannot be opened, and stays what it was.
TEST(Startup, GameFilesThatAreFifosReadAsMissing)
{
    std::string no_tiles = make_temp_dir();
    ASSERT_EQ(mkfifo((no_tiles + "/pokuro.bf4").c_str(), 0644), 0);
    RunResult run = run_pokuro(no_tiles, {}, "esc\nq\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, READ_ERROR);
    EXPECT_EQ(run.screen, ZERO_SCREEN);

    // With good tiles the start goes on, and the FIFO in place of the score file must give the
    // records of a missing one, 240 and 0.
    std::string no_records = folder_with_tiles();
    ASSERT_EQ(mkfifo((no_records + "/pokuro.scr").c_str(), 0644), 0);
    run = run_pokuro(no_records, {}, "dump start\nesc\nq\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(screen_difference(dump_in(no_records, "start"), start_screen(240, 0)), "");
    for (const std::string& fifo : {no_tiles + "/pokuro.bf4", no_records + "/pokuro.scr"}) {
        // lstat looks at the name itself; a file renamed over it would show here as a regular
        // file.
        struct stat status;
        ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << fifo;
    }
}

struct UsageThenEndCase {
    std::vector<std::string> args;
    std::string out;
    int status;
};

TEST(Startup, UsageTextComesWhileTakingArgumentsBeforeAnyFileIsTouched)
{
    // The usage text goes out argument by argument, so it stands before the
    // error line of a tile file that cannot be read or written.
    const UsageThenEndCase cases[] = {
        {{"/?"}, std::string(USAGE_TEXT) + READ_ERROR, 1},
        {{"/x", "nothere", "-y"}, repeat(USAGE_TEXT, 2) + READ_ERROR, 1},
        {{"/s", "/?", "nodir/t"}, std::string(USAGE_TEXT) + WRITE_ERROR, 1},
        {{"/?", "/s"}, USAGE_TEXT, 0},
    };
    for (const UsageThenEndCase& c : cases) {
        std::string folder = make_temp_dir();
        RunResult run = run_pokuro(folder, c.args, "esc\nq\n");
        EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args.size();
        EXPECT_EQ(run.out, c.out) << c.args[0] << " " << c.args.size();
        EXPECT_EQ(run.screen, ZERO_SCREEN) << c.args[0] << " " << c.args.size();
    }
}

struct NameCase {
    std::vector<std::string> args;
    const char* file;  // the name pokuro must load
};

TEST(Startup, TileFileNameFromTheCommandLine)
{
    // The limits come from 8 characters of name plus 4 for ".bf4", 12 in all. When several names
    // are given the last one counts, even with an option between them.
    const NameCase cases[] = {
        {{"tiles"}, "tiles.bf4"},
        {{"tiles.dat"}, "tiles.dat"},
        {{"a.b"}, "a.b"},
        {{"abcdefgh"}, "abcdefgh.bf4"},
        // A name of 15 characters with a dot among its first 12 is cut to 12.
        {{"abcdefgh.bf4xyz"}, "abcdefgh.bf4"},
        {{"abc.defghijklmno"}, "abc.defghijk"},
        // A name without a dot keeps 8 characters so that ".bf4" fits.
        {{"abcdefghi"}, "abcdefgh.bf4"},
        {{"abcdefghijkl"}, "abcdefgh.bf4"},
        {{"abcdefghijklmnopqrst"}, "abcdefgh.bf4"},
        {{"first", "/m", "second"}, "second.bf4"},
    };
    std::vector<uint8_t> tiles = read_file_bytes(POKURO_TILE_FILE);
    for (const NameCase& c : cases) {
        std::string folder = make_temp_dir();
        // The expected name is the only tile file in the folder, so status 0 shows that pokuro
        // opened that one; any other name would end in the read error.
        write_file_bytes(folder + "/" + c.file, tiles);
        RunResult run = run_pokuro(folder, c.args, "esc\nq\n");
        EXPECT_EQ(run.status, 0) << c.args[0];
        EXPECT_EQ(run.out, "") << c.args[0];
    }
}

struct RecordFileCase {
    std::vector<uint8_t> bytes;  // empty: no score file
    // The file holds these the other way round, score first and then tiles left.
    int16_t hi_rest, hi_score;
};

TEST(Startup, RecordsComeFromTheWholeFieldsOfTheScoreFile)
{
    // Each field is two bytes, low byte first, and counts only when both are there: 05 01 is score
    // 0x0105, or 261, and a lone third byte leaves the tiles at 240. For score -1 the number shown
    // is 2^32 - 1 = 4294967295, of which 67295 fits.
    const RecordFileCase cases[] = {
        {{}, 240, 0},
        {{0x05}, 240, 0},
        {{0x05, 0x01}, 240, 0x0105},
        {{0x05, 0x01, 0x09}, 240, 0x0105},
        {{0x05, 0x01, 0x09, 0x00}, 9, 0x0105},
        // A negative record shows its lowest five digits of 2^32 plus it.
        {{0xFF, 0xFF, 0x64, 0x00}, 100, -1},
    };
    for (const RecordFileCase& c : cases) {
        std::string folder = folder_with_tiles();
        if (!c.bytes.empty())
            write_file_bytes(folder + "/pokuro.scr", c.bytes);
        RunResult run = run_pokuro(folder, {}, "dump start\nesc\nq\n");
        EXPECT_EQ(run.status, 0) << c.bytes.size() << " bytes";
        EXPECT_EQ(screen_difference(dump_in(folder, "start"), start_screen(c.hi_rest, c.hi_score)), "")
            << c.bytes.size() << " bytes";
    }
}
