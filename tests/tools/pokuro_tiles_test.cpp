// pokuro-tiles run as a user runs it: pictures and tile files round trip bit for
// bit, and what is wrong is refused or named in one line.
#include "png_file.h"
#include "run_program.h"
#include "shade_png.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs the tool with dir as its working folder, so the tests can name files without a path and the
// messages they compare hold the same short names, whatever the temporary folder is called.
RunResult pokuro_tiles(const std::string& dir, const std::vector<std::string>& args)
{
    return run_in_folder(POKURO_TILES_PATH, dir, args);
}

// A tile file of count tiles of width x height, every pixel some shade.
std::vector<uint8_t> tile_file(int16_t width, int16_t height, int16_t count)
{
    // The header is the four tag bytes, then width, height and count, low byte first. The count's
    // high byte is fixed at 0, so count must stay below 256.
    std::vector<uint8_t> file = {0x42,
                                 0x46,
                                 0x34,
                                 0x1A,
                                 uint8_t(width),
                                 uint8_t(width >> 8),
                                 uint8_t(height),
                                 uint8_t(height >> 8),
                                 uint8_t(count),
                                 0};
    // A byte holds four pixels, so 16 x 16 x 5 gives 4 * 16 * 5 = 320 bytes; a height or count of
    // 0 leaves the header alone. The i / 7 keeps the pattern from repeating every 256 bytes, the
    // length of four 16 x 16 tiles; without it tile 4 would equal tile 0 and a mix-up of the two
    // would pass.
    for (int32_t i = 0; i < width / 4 * height * count; ++i)
        file.push_back(uint8_t(i * 37 + i / 7));
    return file;
}

// Every pixel is shade 2, for tests that look at sizes and not at content. The ASSERT needs a void
// function, and when it fails it leaves only this helper: the calling test goes on without the
// file.
void write_picture(const std::string& path, uint32_t width, uint32_t height)
{
    ShadePicture picture = {width, height, std::vector<uint8_t>(size_t(width) * height, 2)};
    std::vector<uint8_t> file;
    ASSERT_EQ(shade_png_encode(picture, LCD_PALETTE, file), 1);
    write_file_bytes(path, file);
}

std::string text_of(const std::string& path)
{
    std::vector<uint8_t> bytes = read_file_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// One line on standard error, saying something.
bool one_line(const std::string& err)
{
    // The prefix is 14 characters and the newline one more, so a size above 15 means some message.
    // The first newline must also be the last character, which rules out a second line and a
    // missing newline. On an empty string the size test stops the expression before size() - 1
    // wraps round to npos, which would match the failed find.
    return err.size() > 15 && err.compare(0, 14, "pokuro-tiles: ") == 0 &&
           err.find('\n') == err.size() - 1;
}

}  // namespace

// A tile file with the options show and make need to bring it back unchanged; an empty list runs
// the plain command.
struct RoundTripCase {
    const char* name;
    std::vector<uint8_t> tiles;
    std::vector<std::string> show_options;
    std::vector<std::string> make_options;
};

// Goes from a.bf4 to a.png to b.bf4 to b.png. Equal tile files prove that a picture loses nothing,
// and equal pictures that show draws the same tiles the same way twice.
TEST(PokuroTiles, TileFilesAndPicturesRoundTripBitForBit)
{
    // The grey cases differ in make: without --grey it has to find the palette that fits the
    // picture by itself. The 8 x 12 case must name its size, since make otherwise cuts 16 x 16
    // tiles.
    const RoundTripCase cases[] = {
        {"pokuro's tiles", read_file_bytes(POKURO_TILE_FILE), {}, {}},
        {"greys, read as whichever fits", tile_file(16, 16, 7), {"--grey"}, {}},
        {"greys, read as greys", tile_file(16, 16, 2), {"--grey"}, {"--grey"}},
        {"8 x 12 tiles", tile_file(8, 12, 3), {}, {"--size", "8x12", "--lcd"}},
    };
    for (const RoundTripCase& c : cases) {
        // Each case needs a fresh folder: the file names repeat, and the tool does not replace a
        // file without --force.
        std::string dir = make_temp_dir();
        write_file_bytes(dir + "/a.bf4", c.tiles);
        std::vector<std::string> show = {"show", "a.bf4", "a.png"};
        show.insert(show.end(), c.show_options.begin(), c.show_options.end());
        ASSERT_EQ(pokuro_tiles(dir, show).status, 0) << c.name;
        std::vector<std::string> make = {"make", "a.png", "b.bf4"};
        make.insert(make.end(), c.make_options.begin(), c.make_options.end());
        RunResult made = pokuro_tiles(dir, make);
        ASSERT_EQ(made.status, 0) << c.name << ": " << made.err;
        EXPECT_EQ(read_file_bytes(dir + "/b.bf4"), c.tiles) << c.name;
        // Only the file names at places 1 and 2 change; the case's options behind them stay, so
        // both pictures are drawn with the same palette.
        show[1] = "b.bf4";
        show[2] = "b.png";
        ASSERT_EQ(pokuro_tiles(dir, show).status, 0) << c.name;
        EXPECT_EQ(read_file_bytes(dir + "/b.png"), read_file_bytes(dir + "/a.png")) << c.name;
    }
}

TEST(PokuroTiles, ShowTellsTheSizeAndLaysTheTilesSideBySide)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/p.bf4", read_file_bytes(POKURO_TILE_FILE));
    RunResult run = pokuro_tiles(dir, {"show", "p.bf4", "p.png"});
    EXPECT_EQ(run.out, "p.bf4: 5 tiles of 16 x 16 pixels\n");
    PngPicture picture = read_png_file(dir + "/p.png");
    EXPECT_EQ(picture.width, 80u);
    EXPECT_EQ(picture.height, 16u);
    // Tile 0 is the ring: its top row is blank, its second row dark in the middle.
    const uint8_t* middle = &picture.rgb[(1 * 80 + 7) * 3];
    EXPECT_EQ(middle[0], LCD_PALETTE[3].red);
    EXPECT_EQ(picture.rgb[0], LCD_PALETTE[0].red);
}

// A 640 x 240 screen holds 40 x 15 = 600 tiles. Cut with --count 5 it must give back the very file
// it was drawn from; cut without, it gives all 600, and standard error has to point to the option.
TEST(PokuroTiles, ScreenPutsTheTilesWherePokuroTakesThemAndMakeCutsAGrid)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/p.bf4", read_file_bytes(POKURO_TILE_FILE));
    ASSERT_EQ(pokuro_tiles(dir, {"screen", "p.bf4", "s.png"}).status, 0);
    PngPicture picture = read_png_file(dir + "/s.png");
    EXPECT_EQ(picture.width, 640u);
    EXPECT_EQ(picture.height, 240u);
    // The grid is read row by row: the first five tiles are the top-left strip.
    RunResult run = pokuro_tiles(dir, {"make", "s.png", "five.bf4", "--count", "5"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file_bytes(dir + "/five.bf4"), read_file_bytes(POKURO_TILE_FILE));
    run = pokuro_tiles(dir, {"make", "s.png", "all.bf4"});
    EXPECT_EQ(run.out, "all.bf4: 600 tiles of 16 x 16 pixels\n");
    EXPECT_NE(run.err.find("--count 5"), std::string::npos) << run.err;
    // The header takes 10 bytes and a 16 x 16 tile 64, so 600 tiles make 38410.
    EXPECT_EQ(read_file_bytes(dir + "/all.bf4").size(), 10u + 600 * 64);
}

// A 48 x 16 picture gives three tiles, a sound file that is too small for pokuro. So make and
// check both end with status 0 and tell of the limit in words alone, make on standard error and
// check on standard output.
TEST(PokuroTiles, FewerThanFiveTilesAreMadeWithPokurosLimitExplained)
{
    std::string dir = make_temp_dir();
    write_picture(dir + "/three.png", 48, 16);
    RunResult run = pokuro_tiles(dir, {"make", "three.png", "three.bf4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file_bytes(dir + "/three.bf4").size(), 10u + 3 * 64);
    EXPECT_NE(run.err.find("pokuro needs at least 5 tiles of 16 x 16"), std::string::npos) << run.err;
    run = pokuro_tiles(dir, {"check", "three.bf4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "three.bf4: 3 tiles of 16 x 16 pixels; pokuro needs at least 5 tiles "
                       "of 16 x 16 and will not load it\n");
}

struct BadPictureCase {
    const char* name;
    std::vector<std::string> args;
    // The start of the message after the program's name; what follows it is left open, such as the
    // rest of the system's own wording for a missing file.
    const char* why;
};

// The cases share one folder and one output name, so a file wrongly left by one case fails those
// after it too.
TEST(PokuroTiles, BadPicturesAreRefusedWithOneLineAndNoFile)
{
    std::string dir = make_temp_dir();
    write_picture(dir + "/odd.png", 81, 16);
    write_picture(dir + "/screen.png", 640, 240);
    write_file_bytes(dir + "/text.png", {'h', 'i', '\n'});
    std::vector<uint8_t> cut = read_file_bytes(dir + "/screen.png");
    cut.resize(cut.size() / 2);
    write_file_bytes(dir + "/cut.png", cut);
    // Nothing ever writes to this FIFO, so a tool that opened it for reading in the ordinary
    // blocking way would hang here instead of refusing it.
    ASSERT_EQ(mkfifo((dir + "/pipe.png").c_str(), 0600), 0);
    write_file_bytes(dir + "/inflating.png", png_with_extra_data(640, 240, 8, 0, false, 1u << 30));
    // 601 is one more than the screen's 600 tiles. The 38400 tiles of 4 x 1 would need only 38400
    // bytes, within the 65535 of an image block, so that case is about the count and not the
    // block's size.
    const BadPictureCase cases[] = {
        {"text", {"make", "text.png", "out.bf4"}, "text.png: not a PNG picture"},
        {"cut short", {"make", "cut.png", "out.bf4"}, "cut.png: a damaged PNG picture"},
        {"missing", {"make", "none.png", "out.bf4"}, "none.png: No such file"},
        {"a gigabyte after its rows",
         {"make", "inflating.png", "out.bf4"},
         "inflating.png: a damaged PNG picture (more image data than its 640 x 240 pixels need)"},
        {"a pipe", {"make", "pipe.png", "out.bf4"}, "pipe.png: not a regular file"},
        {"no whole tiles",
         {"make", "odd.png", "out.bf4"},
         "odd.png: 81 x 16 pixels is not a whole number of 16 x 16 tiles"},
        {"too few for --count",
         {"make", "screen.png", "out.bf4", "--count", "601"},
         "screen.png: holds 600 tiles of 16 x 16, fewer than --count 601"},
        {"more than a file holds",
         {"make", "screen.png", "out.bf4", "--size", "4x1"},
         "screen.png: 38400 tiles of 4 x 1 are more than a tile file holds"},
    };
    for (const BadPictureCase& c : cases) {
        RunResult run = pokuro_tiles(dir, c.args);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_TRUE(one_line(run.err)) << c.name << ": " << run.err;
        EXPECT_EQ(run.err.find(std::string("pokuro-tiles: ") + c.why), 0u) << c.name << ": " << run.err;
        EXPECT_FALSE(file_exists(dir + "/out.bf4")) << c.name;
    }
}

struct BadTileFileCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // The whole first line of check's output after the file name, without its newline.
    const char* says;
};

TEST(PokuroTiles, CheckNamesWhatIsWrongWithATileFile)
{
    // The damaged copies below start from these 10 + 320 bytes and change one thing each, so a
    // message can only come from that change.
    std::vector<uint8_t> sound = tile_file(16, 16, 5);
    std::vector<uint8_t> wrong_tag = sound;
    wrong_tag[3] = 0;
    std::vector<uint8_t> short_block(sound.begin(), sound.end() - 1);
    std::vector<uint8_t> long_block = sound;
    long_block.insert(long_block.end(), 3, 0);
    // In the "too big" case the bytes 0, 1 read as 256, so the block would be 64 * 256 * 5 = 81920
    // bytes. That file ends after its header, yet the limit must be named and not the absent
    // block.
    const BadTileFileCase cases[] = {
        {"three bytes",
         {0x42, 0x46, 0x34},
         "only 3 bytes; a tile file begins with the 4-byte tag 42 46 34 1A"},
        {"wrong tag", wrong_tag, "the tag is 42 46 34 00, not 42 46 34 1A (\"BF4\" and 1Ah)"},
        {"short header",
         {0x42, 0x46, 0x34, 0x1A, 16, 0, 16},
         "the header is cut short: 3 of its 6 bytes (width, height, count)"},
        {"width", tile_file(15, 16, 5), "width 15 is not a positive multiple of 4"},
        {"height", tile_file(16, 0, 5), "height 0 is not positive"},
        {"count", tile_file(16, 16, 0), "count 0 is not positive"},
        {"too big",
         {0x42, 0x46, 0x34, 0x1A, 0, 1, 0, 1, 5, 0},
         "the image block would be 81920 bytes, more than the 65535 a tile file can hold"},
        {"short block", short_block,
         "the image block is short: the header announces 320 bytes, the file holds 319"},
        {"long block", long_block, "the image block is long: 3 bytes follow it (loading ignores them)"},
    };
    for (const BadTileFileCase& c : cases) {
        std::string dir = make_temp_dir();
        write_file_bytes(dir + "/t.bf4", c.bytes);
        RunResult run = pokuro_tiles(dir, {"check", "t.bf4"});
        EXPECT_EQ(run.status, 1) << c.name;
        // Place 0 and the closing newline make this the complete first line; a verdict line may
        // follow it.
        EXPECT_EQ(run.out.find(std::string("t.bf4: ") + c.says + "\n"), 0u) << c.name << ": " << run.out;
        // Only what loads can be shown.
        run = pokuro_tiles(dir, {"show", "t.bf4", "t.png"});
        // Bytes after the block are a fault to check but do not stop loading, so this is the one
        // case that show accepts.
        EXPECT_EQ(run.status, std::string(c.name) == "long block" ? 0 : 1) << c.name;
    }
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/t.bf4", sound);
    RunResult run = pokuro_tiles(dir, {"check", "t.bf4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "t.bf4: 5 tiles of 16 x 16 pixels; pokuro can load it\n");
    // A name's control bytes are shown escaped, each message one line.
    write_file_bytes(dir + "/t\n\x1b[2J.bf4", long_block);
    // A long block makes check print two lines, a fault and a verdict, so the escaping is seen in
    // both. Sent raw, the ESC [2J in the name would clear a terminal.
    run = pokuro_tiles(dir, {"check", "t\n\x1b[2J.bf4"});
    EXPECT_EQ(run.out,
              "t\\x0A\\x1B[2J.bf4: the image block is long: 3 bytes follow it (loading ignores them)\n"
              "t\\x0A\\x1B[2J.bf4: 5 tiles of 16 x 16 pixels; pokuro can load it\n");
}

// The two results are independent: four tiles are a sound file that pokuro refuses (false, 0), and
// a block with one byte too many is a faulty file that it loads (true, 1).
struct VerdictCase {
    const char* name;
    std::vector<uint8_t> bytes;  // what the file holds, for a regular file
    bool loads;
    int check_status;  // 0: a sound tile file, whatever pokuro makes of it
};

// check's last line says what pokuro does with the file, whatever it is,
// and pokuro itself does just that: plays, or stops with its read error.
TEST(PokuroTiles, CheckSaysWhatPokuroDoesWithAnyFile)
{
    std::vector<uint8_t> sound = tile_file(16, 16, 5);
    std::vector<uint8_t> over_a_mebibyte = sound;
    // The sound 330 bytes stay in front and 55h fills the rest up to 3145728, so the header and
    // its block are still good.
    over_a_mebibyte.resize(3u << 20, 0x55);
    std::vector<uint8_t> long_block = sound;
    long_block.push_back(0);
    std::vector<uint8_t> short_block(sound.begin(), sound.end() - 1);
    std::vector<uint8_t> wrong_tag = sound;
    wrong_tag[0] = 'b';
    const VerdictCase cases[] = {
        {"sound", sound, true, 0},
        {"three mebibytes", over_a_mebibyte, true, 1},
        {"long block", long_block, true, 1},
        {"six tiles", tile_file(16, 16, 6), true, 0},
        {"four tiles", tile_file(16, 16, 4), false, 0},
        {"8 x 8 tiles", tile_file(8, 8, 5), false, 0},
        {"short block", short_block, false, 1},
        {"wrong tag", wrong_tag, false, 1},
        {"empty", {}, false, 1},
        {"missing", {}, false, 1},
        {"a FIFO", {}, false, 1},
        {"a folder", {}, false, 1},
    };
    for (const VerdictCase& c : cases) {
        std::string dir = make_temp_dir();
        std::string path = dir + "/t.bf4";
        // A string, so that == compares characters and not pointers. The name decides what is put
        // at the path: "missing" puts nothing there, and "empty" takes the last branch and writes
        // a file of no bytes.
        std::string kind = c.name;
        if (kind == "a FIFO")
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else if (kind == "a folder")
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        else if (kind != "missing")
            write_file_bytes(path, c.bytes);
        RunResult check = pokuro_tiles(dir, {"check", "t.bf4"});
        const std::string loads = "; pokuro can load it\n";
        const std::string refuses = " will not load it\n";
        const std::string& verdict = c.loads ? loads : refuses;
        // Without this an output shorter than the verdict would wrap the subtraction below, and
        // compare would throw.
        ASSERT_GT(check.out.size(), verdict.size()) << c.name;
        EXPECT_EQ(check.out.compare(check.out.size() - verdict.size(), verdict.size(), verdict), 0)
            << c.name << ": " << check.out;
        EXPECT_EQ(check.status, c.check_status) << c.name;
        // The game itself now gets the same file, named without its .bf4, so the verdict is held
        // against what really happens and not just against the table.
        RunRequest play;
        play.program = POKURO_PATH;
        play.args = {"t"};
        play.keys = "q\n";
        play.dir = dir;
        RunResult run = run_program(play);
        // Two truth values are compared, so a read error on a loadable file fails and so does a
        // missing one on a file that must be refused.
        EXPECT_EQ(run.out.find("Read error") == std::string::npos, c.loads) << c.name << ": " << run.out;
        EXPECT_EQ(run.status, c.loads ? 3 : 1) << c.name;
    }
}

// A second run, a slip of the arguments: a file that is there, of whatever
// kind, stays as it is unless --force is given.
TEST(PokuroTiles, NeverReplacesAFileThatIsThereUnlessForced)
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/p.bf4", read_file_bytes(POKURO_TILE_FILE));
    ASSERT_EQ(pokuro_tiles(dir, {"screen", "p.bf4", "drawn.png"}).status, 0);
    // The first five tiles of the screen are those of p.bf4, so mine.bf4 starts out equal to the
    // tile file, as the comparison after the refusals expects.
    ASSERT_EQ(pokuro_tiles(dir, {"make", "drawn.png", "mine.bf4", "--count", "5"}).status, 0);
    write_picture(dir + "/three.png", 48, 16);
    write_file_bytes(dir + "/notes.txt", {'k', 'e', 'e', 'p', '\n'});
    // Place 2 is the output in each list. The targets are results of earlier runs, a file of
    // another kind, and in the last list the input itself.
    const std::vector<std::vector<std::string>> refused = {
        {"screen", "p.bf4", "drawn.png"},   {"screen", "p.bf4", "notes.txt"},
        {"make", "three.png", "mine.bf4"},  {"make", "three.png", "notes.txt"},
        {"make", "three.png", "drawn.png"}, {"show", "p.bf4", "drawn.png"},
        {"show", "p.bf4", "p.bf4"},
    };
    // Read before the refusals, to show afterwards that they changed nothing, and used again for
    // the forced screen at the end.
    std::vector<uint8_t> drawn = read_file_bytes(dir + "/drawn.png");
    for (const std::vector<std::string>& args : refused) {
        RunResult run = pokuro_tiles(dir, args);
        EXPECT_EQ(run.status, 1) << args[0] << " " << args[2];
        EXPECT_EQ(run.err, "pokuro-tiles: " + args[2] + " exists; --force replaces it\n");
    }
    EXPECT_EQ(text_of(dir + "/notes.txt"), "keep\n");
    EXPECT_EQ(read_file_bytes(dir + "/drawn.png"), drawn);
    EXPECT_EQ(read_file_bytes(dir + "/mine.bf4"), read_file_bytes(POKURO_TILE_FILE));
    EXPECT_EQ(read_file_bytes(dir + "/p.bf4"), read_file_bytes(POKURO_TILE_FILE));
    // --force replaces whatever is there.
    EXPECT_EQ(pokuro_tiles(dir, {"make", "--force", "three.png", "mine.bf4"}).status, 0);
    // Three tiles make 202 bytes where five made 330, so nothing of the longer old file may remain
    // behind the new one.
    EXPECT_EQ(read_file_bytes(dir + "/mine.bf4").size(), 10u + 3 * 64);
    EXPECT_EQ(pokuro_tiles(dir, {"make", "--force", "drawn.png", "notes.txt", "--count", "5"}).status,
              0);
    EXPECT_EQ(read_file_bytes(dir + "/notes.txt"), read_file_bytes(POKURO_TILE_FILE));
    // This has to come after the forced make above, which still reads three.png as its source.
    EXPECT_EQ(pokuro_tiles(dir, {"screen", "--force", "p.bf4", "three.png"}).status, 0);
    EXPECT_EQ(read_file_bytes(dir + "/three.png"), drawn);
    // The exact list also shows that neither the refused nor the forced runs leave a temporary
    // file behind.
    EXPECT_EQ(folder_entries(dir),
              (std::vector<std::string>{"drawn.png", "mine.bf4", "notes.txt", "p.bf4", "three.png"}));
}

TEST(PokuroTiles, WrongArgumentsGiveTheUsageAndStatusTwo)
{
    std::string dir = make_temp_dir();
    // The folder is empty, so status 2 instead of 1 shows that the arguments are judged before any
    // file is looked for. The size 6x16 is wrong because a width must be a multiple of 4.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"draw", "a.bf4"},
        {"show"},
        {"check", "a.bf4", "b.bf4"},
        {"make", "a.png"},
        {"make", "a.png", "b.bf4", "--size", "6x16"},
        {"make", "a.png", "b.bf4", "--size"},
        {"make", "a.png", "b.bf4", "--count", "0"},
        {"show", "a.bf4", "--colour"},
    };
    for (const std::vector<std::string>& args : cases) {
        RunResult run = pokuro_tiles(dir, args);
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.err.find("pokuro-tiles: "), 0u) << run.err;
        EXPECT_NE(run.err.find("usage: pokuro-tiles show FILE"), std::string::npos);
    }
    // Help that is asked for goes to standard output with status 0; the usage after a mistake goes
    // to standard error.
    RunResult help = pokuro_tiles(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("exit status: 0"), std::string::npos);
}
