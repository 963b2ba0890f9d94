// pokuro-tiles: pokuro's tile files looked at, made from pictures, checked, and put
// on a screen picture to draw on. Pictures are PNGs in the four shades.
#include "pokuro_tiles.h"

#include "file_read.h"
#include "numbers.h"
#include "printable.h"
#include "screen_layout.h"
#include "tileset_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

// Runs one subcommand over tile files and PNG pictures and turns the outcome into an exit status.
// main hands the arguments to run, which finds the command in a table, has parse_options fill an
// Options, checks the number of file names and calls the command's function with it. The commands
// index the names without checking, so they must be reached through run. Tiles travel as a TileSet
// that the command frees itself once it has been filled, and pictures read from PNG travel as a
// ShadePicture. Results go to standard output, while complaints and notes go to standard error, so
// output can be piped.
const char USAGE[] =
    "usage: pokuro-tiles show FILE [PNG] [--grey] [--force]\n"
    "       pokuro-tiles make PNG FILE [--size W[xH]] [--count N] [--lcd | --grey] [--force]\n"
    "       pokuro-tiles check FILE\n"
    "       pokuro-tiles screen FILE PNG [--grey] [--force]\n"
    "  show    the tile file's tile size and count; with PNG, its tiles side by side\n"
    "  make    a tile file of the tiles of a strip or grid picture, left to right and\n"
    "          top to bottom: 16 x 16 pixels unless --size, all of them unless --count\n"
    "  check   what is wrong with a tile file, if anything, and whether pokuro loads it\n"
    "  screen  a 640 x 240 picture with the tiles at (0,0)-(80,16), where pokuro /s\n"
    "          takes them\n"
    "  --grey  write pictures in plain greys instead of the LCD palette; make reads the\n"
    "          picture's greys to the nearest shade of plain greys (--lcd: of the LCD\n"
    "          palette; by default of whichever of the two fits the picture better)\n"
    "  --force replace a file that is there (a picture, a tile file, anything)\n"
    "exit status: 0 done (check: the file is sound); 1 refused or failed, with a line\n"
    "saying why (check: what is wrong); 2 wrong arguments\n";

// The largest multiple of 4 an int16_t can hold (32767 is not one), so a side accepted by
// parse_size fits the int16_t fields of Options.
const int16_t MAX_TILE_SIDE = 32764;
// Pictures bigger than this are refused before they are decoded.
const uint64_t MAX_PICTURE_PIXELS = 4u << 20;
// A limit on the file as stored, 16,777,216 bytes, apart from the limit on pixels: a small
// compressed file can still unpack to a huge picture, so both are needed.
const size_t MAX_PICTURE_FILE_BYTES = 16u << 20;

// What the command line asked for, with the defaults for what it left out. The names point into
// argv rather than being copied.
struct Options {
    std::vector<const char*> names;
    const ShadeColour* write_palette = LCD_PALETTE;
    const ShadeColour* read_palette = nullptr;  // null: whichever fits
    int16_t tile_width = GAME_TILE_SIZE;
    int16_t tile_height = GAME_TILE_SIZE;
    // Tells a typed "--size 16" from the default of the same value; tiles_to_cut and
    // note_screen_picture word or hold back their hints by it.
    bool size_given = false;
    int32_t count = 0;  // 0: every tile of the picture
    bool force = false;
};

// Gives back the status so that a caller can complain and leave in one return statement.
static int usage_error(const std::string& what)
{
    complain(what);
    std::fputs(USAGE, stderr);
    return STATUS_USAGE;
}

// "W" for a square or "WxH"; the width a multiple of 4.
static bool parse_size(const char* text, Options& options)
{
    std::string size(text);
    size_t cross = size.find('x');
    // Without an 'x', find gives npos and substr takes the whole text, so "24" yields 24 for both
    // sides, while "8x16" splits into 8 and 16. Only the first 'x' splits; a second one stays in
    // the height's text.
    std::string width = size.substr(0, cross);
    std::string height = cross == std::string::npos ? width : size.substr(cross + 1);
    uint64_t w = 0, h = 0;
    // Only the width must be a multiple of 4, since a row of a tile is counted as width / 4 bytes:
    // "12x5" passes, "10" does not. Options is written only after every check, so a refused size
    // leaves it as it was.
    if (!parse_decimal(width.c_str(), uint64_t(MAX_TILE_SIDE), &w) ||
        !parse_decimal(height.c_str(), uint64_t(MAX_TILE_SIDE), &h) || w == 0 || h == 0 || w % 4 != 0)
        return false;
    options.tile_width = int16_t(w);
    options.tile_height = int16_t(h);
    options.size_given = true;
    return true;
}

// Options anywhere; "--" ends them.
static int parse_options(int argc, char** argv, Options& options)
{
    bool names_only = false;
    for (int i = 2; i < argc; ++i) {
        const char* arg = argv[i];
        bool has_value = i + 1 < argc;
        // A lone "-" and an empty argument count as names. The test of arg[0] comes first, so
        // arg[1] is read only when there is at least a '-' before it.
        if (names_only || arg[0] != '-' || arg[1] == '\0') {
            options.names.push_back(arg);
        } else if (std::strcmp(arg, "--") == 0) {
            names_only = true;
        } else if (std::strcmp(arg, "--grey") == 0) {
            // Sets both palettes, while --lcd sets only the one for reading. So "--grey --lcd"
            // reads LCD shades and still writes greys, but "--lcd --grey" uses greys for both.
            options.write_palette = GREY_PALETTE;
            options.read_palette = GREY_PALETTE;
        } else if (std::strcmp(arg, "--lcd") == 0) {
            options.read_palette = LCD_PALETTE;
        } else if (std::strcmp(arg, "--force") == 0) {
            options.force = true;
        } else if (std::strcmp(arg, "--size") == 0 && has_value) {
            // The next argument is taken as the value whatever it looks like, and ++i keeps the
            // loop from seeing it again. An option standing last has no value and falls through to
            // the error at the end.
            if (!parse_size(argv[++i], options))
                return usage_error(std::string("--size ") + argv[i] +
                                   ": not W or WxH, W a multiple of 4, both 1 to 32764");
        } else if (std::strcmp(arg, "--count") == 0 && has_value) {
            uint64_t count = 0;
            if (!parse_decimal(argv[++i], 32767, &count) || count == 0)
                return usage_error(std::string("--count ") + argv[i] + ": not 1 to 32767");
            options.count = int32_t(count);
        } else {
            return usage_error(std::string(arg) + ": no such option, or its value is missing");
        }
    }
    return STATUS_DONE;
}

static int show(const Options& options)
{
    TileSet set = {0, 0, 0, nullptr};
    if (!read_tile_file(options.names[0], set))
        return STATUS_REFUSED;
    std::printf("%s: %s\n", printable_line(options.names[0]).c_str(),
                describe_set(set.width, set.height, set.count).c_str());
    int status = STATUS_DONE;
    // The description is already printed by now, so a refused or failed picture changes the status
    // but not that line.
    if (options.names.size() > 1) {
        const char* png = options.names[1];
        if (!may_replace_file(png, options.force) ||
            !save_png(png, tiles_side_by_side(set), options.write_palette))
            status = STATUS_REFUSED;
    }
    tileset_free(set);
    return status;
}

// pokuro draws its board from five 16 x 16 tiles and loads no other set.
static void note_what_pokuro_needs(const char* name, const TileSet& set)
{
    // Only a note: the tile file is already saved and the exit status stays as it is.
    if (set.width == GAME_TILE_SIZE && set.height == GAME_TILE_SIZE && set.count >= GAME_TILE_COUNT)
        return;
    std::fprintf(stderr,
                 "pokuro-tiles: note: %s holds %s; pokuro needs at least %d tiles of %d x %d (tiles 0 "
                 "to 4 show the five kinds) and will not load it\n",
                 printable_line(name).c_str(), describe_set(set.width, set.height, set.count).c_str(),
                 int(GAME_TILE_COUNT), int(GAME_TILE_SIZE), int(GAME_TILE_SIZE));
}

// A picture of the whole screen is most likely one drawn for pokuro /s.
static void note_screen_picture(const char* png, const ShadePicture& picture, const Options& options)
{
    // With the default 16 x 16 tiles, a 640 x 240 screen is cut into 40 x 15 = 600 tiles. Giving
    // --count or --size shows that the cut was chosen, so the note is dropped.
    if (picture.width == uint32_t(SCREEN_WIDTH) && picture.height == uint32_t(SCREEN_HEIGHT) &&
        options.count == 0 && !options.size_given)
        std::fprintf(stderr,
                     "pokuro-tiles: note: %s is a whole screen; --count %d takes only the %d tiles "
                     "that pokuro /s saves\n",
                     printable_line(png).c_str(), int(GAME_TILE_COUNT), int(GAME_TILE_COUNT));
}

static bool read_picture(const char* name, const ShadeColour* palette, ShadePicture& picture)
{
    std::vector<uint8_t> file;
    std::string why;
    // The reading must succeed before decoding starts; whichever step fails leaves its reason in
    // why.
    if (!read_whole_file(name, MAX_PICTURE_FILE_BYTES, file, why) ||
        !shade_png_decode(file, MAX_PICTURE_PIXELS, palette, picture, why)) {
        complain(std::string(name) + ": " + why);
        return false;
    }
    return true;
}

// The number of tiles to cut, or 0 after saying why the picture will not do.
static int32_t tiles_to_cut(const char* name, const ShadePicture& picture, const Options& options)
{
    std::string size = std::to_string(options.tile_width) + " x " + std::to_string(options.tile_height);
    // Checked before the divisions below, which would otherwise drop a partial tile at the right
    // or bottom edge without a word.
    if (picture.width % options.tile_width != 0 || picture.height % options.tile_height != 0) {
        complain(std::string(name) + ": " + std::to_string(picture.width) + " x " +
                 std::to_string(picture.height) + " pixels is not a whole number of " + size + " tiles" +
                 (options.size_given ? "" : " (--size gives another tile size)"));
        return 0;
    }
    uint64_t grid =
        uint64_t(picture.width / options.tile_width) * (picture.height / options.tile_height);
    if (options.count > 0 && uint64_t(options.count) > grid) {
        complain(std::string(name) + ": holds " + std::to_string(grid) + " tiles of " + size +
                 ", fewer than --count " + std::to_string(options.count));
        return 0;
    }
    uint64_t count = options.count > 0 ? uint64_t(options.count) : grid;
    // Four pixels share a byte, so a 16 x 16 tile takes 4 x 16 = 64 bytes, and 600 of them take
    // 38,400. The sum is done in 64 bits so that a large count cannot wrap round and pass the
    // limit.
    uint64_t bytes = count * uint64_t(options.tile_width / 4) * uint64_t(options.tile_height);
    if (count > 32767 || bytes > uint64_t(TILE_BLOCK_MAX_BYTES)) {
        complain(std::string(name) + ": " + std::to_string(count) + " tiles of " + size +
                 " are more than a tile file holds (" + std::to_string(TILE_BLOCK_MAX_BYTES) +
                 " bytes of image, at most 32767 tiles); --count takes fewer");
        return 0;
    }
    // At most 32767 here, which is what lets make narrow it to int16_t.
    return int32_t(count);
}

static int make(const Options& options)
{
    const char* png = options.names[0];
    const char* name = options.names[1];
    ShadePicture picture;
    if (!read_picture(png, options.read_palette, picture))
        return STATUS_REFUSED;
    int32_t count = tiles_to_cut(png, picture, options);
    // Every ground for refusal known from the picture and the target name is settled before memory
    // is taken or anything is written.
    if (count == 0 || !may_replace_file(name, options.force))
        return STATUS_REFUSED;
    TileSet set = {0, 0, 0, nullptr};
    if (!tileset_init(set, options.tile_width, options.tile_height, int16_t(count))) {
        complain("out of memory");
        return STATUS_REFUSED;
    }
    cut_tiles(picture, set);
    int16_t saved = save_tiles(name, set);
    if (saved) {
        std::printf("%s: %s\n", printable_line(name).c_str(),
                    describe_set(set.width, set.height, set.count).c_str());
        note_what_pokuro_needs(name, set);
        note_screen_picture(png, picture, options);
    }
    tileset_free(set);
    return saved ? STATUS_DONE : STATUS_REFUSED;
}

static int check(const Options& options)
{
    const char* name = options.names[0];
    const std::string shown = printable_line(name);
    std::vector<uint8_t> file;
    uint64_t file_bytes = 0;
    std::string why;
    // Both the bytes read and the file's size are kept, because diagnose_tile_file takes the two
    // separately.
    bool read = read_file_head(name, TILE_FILE_READ_BYTES, file, file_bytes, why);
    if (!read)
        complain(std::string(name) + ": " + why);
    // Made even after a failed read, so each use of the report below tests read first.
    TileFileReport report = diagnose_tile_file(file, file_bytes);
    for (size_t i = 0; read && i < report.problems.size(); ++i)
        std::printf("%s: %s\n", shown.c_str(), report.problems[i].c_str());
    // What pokuro does is told by pokuro's own reader.
    TileSet set = {0, 0, 0, nullptr};
    // This verdict does not affect the exit status: a sound file of 8 x 8 tiles is said not to
    // load, yet the command still ends with 0.
    if (tileset_load_game(set, name))
        std::printf("%s: %s; pokuro can load it\n", shown.c_str(),
                    describe_set(set.width, set.height, set.count).c_str());
    else if (read && report.loadable)
        std::printf("%s: %s; pokuro needs at least 5 tiles of 16 x 16 and will not load it\n",
                    shown.c_str(), describe_set(report.width, report.height, report.count).c_str());
    else
        std::printf("%s: pokuro will not load it\n", shown.c_str());
    tileset_free(set);
    return read && report.problems.empty() ? STATUS_DONE : STATUS_REFUSED;
}

static int screen(const Options& options)
{
    TileSet set = {0, 0, 0, nullptr};
    if (!read_tile_file(options.names[0], set))
        return STATUS_REFUSED;
    // Starts as refused, so only a picture that was really saved turns it into done. The tile size
    // is tested before the target file is considered.
    int status = STATUS_REFUSED;
    if (set.width != GAME_TILE_SIZE || set.height != GAME_TILE_SIZE)
        complain(std::string(options.names[0]) + ": holds " +
                 describe_set(set.width, set.height, set.count) + "; pokuro /s takes 16 x 16 tiles");
    else if (may_replace_file(options.names[1], options.force) &&
             save_png(options.names[1], screen_with_tiles(set), options.write_palette))
        status = STATUS_DONE;
    // Too few tiles is no refusal: a file of three still gives a picture and status 0, with this
    // note.
    if (status == STATUS_DONE && set.count < GAME_TILE_COUNT)
        std::fprintf(stderr,
                     "pokuro-tiles: note: %s holds %d tiles; pokuro /s takes five, the rest blank\n",
                     printable_line(options.names[0]).c_str(), int(set.count));
    tileset_free(set);
    return status;
}

// One row of the command table. The bounds on names are inclusive, and least_names must cover
// every name the function reads without looking at names.size().
struct Command {
    const char* name;
    size_t least_names;
    size_t most_names;
    int (*run)(const Options& options);
};

const Command COMMANDS[] = {
    {"show", 1, 2, show},
    {"make", 2, 2, make},
    {"check", 1, 1, check},
    {"screen", 2, 2, screen},
};

static int run(int argc, char** argv)
{
    // Help is recognised only as the sole argument; "show --help" goes to parse_options, which
    // rejects it as an unknown option.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return STATUS_DONE;
    }
    if (argc < 2)
        return usage_error("no command");
    for (const Command& command : COMMANDS) {
        if (std::strcmp(argv[1], command.name) != 0)
            continue;
        Options options;
        int status = parse_options(argc, argv, options);
        if (status != STATUS_DONE)
            return status;
        // Counted after parsing, since options may stand before, between or after the names.
        if (options.names.size() < command.least_names || options.names.size() > command.most_names)
            return usage_error(std::string(command.name) + ": wrong number of file names");
        return command.run(options);
    }
    return usage_error(std::string(argv[1]) + ": no such command");
}

// A reader of standard output that has gone is a failed write, said at the
// end like any other, never a death by SIGPIPE.
int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);
    int status = run(argc, argv);
    // Printed text may still sit in the buffer, so a failed write may show only here. It turns 0
    // into 1, but an earlier 1 or 2 is kept because it tells more.
    if (std::fflush(stdout) != 0) {
        complain(std::string("standard output: ") + std::strerror(errno));
        return status == STATUS_DONE ? STATUS_REFUSED : status;
    }
    return status;
}
