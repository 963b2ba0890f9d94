// The games in real windows on a virtual X server: keys sent with xdotool,
// the window's pixels held against the screen memory dumped at the same
// moment, focus, closing, and the cases where no window may open.
#include "picture_check.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <dirent.h>

const double START_SECONDS = 20;   // generous: sanitizer builds start slowly
const double END_SECONDS = 5;

static void sleep_ms(int32_t ms)
{
    timespec pause_for = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&pause_for, nullptr);
}

// A fresh folder holding the tile file, as pokuro needs in its working folder.
static std::string pokuro_folder()
{
    std::string dir = make_temp_dir();
    write_file_bytes(dir + "/pokuro.bf4", read_file_bytes(POKURO_TILES));
    return dir;
}

static std::vector<std::string> files_named(const std::string& dir, const std::string& prefix,
                                            const std::string& suffix)
{
    std::vector<std::string> found;
    DIR* folder = opendir(dir.c_str());
    while (folder) {
        dirent* entry = readdir(folder);
        if (!entry)
            break;
        std::string name = entry->d_name;
        if (name.rfind(prefix, 0) == 0 && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(name);
    }
    if (folder)
        closedir(folder);
    return found;
}

// The screen a blind run of the program leaves after the keys.
static std::vector<uint8_t> blind_screen(const std::string& program, const std::string& keys,
                                         const std::string& dir)
{
    RunRequest request;
    request.program = program;
    request.keys = keys;
    request.dir = dir;
    request.env = {{"MG_TIME", "1000"}};
    return run_program(request).screen;
}

typedef std::vector<std::pair<std::string, std::string>> Settings;

class WindowTest : public ::testing::Test {
protected:
    XSession x;
    Running run;
    RunResult ended;  // what the last run that ended left

    void SetUp() override
    {
        if (!xvfb_installed())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(start_x(x, 1920, 1080));
    }

    void TearDown() override
    {
        finish_program(run, 0);
        stop_x(x);
    }

    // Starts the program in dir on the session's display.
    void start_in_window(const std::string& program, const std::string& dir, const Settings& settings)
    {
        RunRequest request;
        request.program = program;
        request.dir = dir;
        request.env = settings;
        request.display = x.display_name;
        run = start_program(request);
    }

    // The exit status, or -1 when it had not ended in time (it is then killed).
    int wait_for_exit(double seconds)
    {
        ended = finish_program(run, seconds);
        return ended.status;
    }

    // Starts the program and waits for its window; 0 when none came.
    WindowId open_window(const std::string& program, const std::string& dir, Settings settings)
    {
        settings.push_back({"MG_TIME", "1000"});
        start_in_window(program, dir, settings);
        return wait_for_window(x, run.pid, START_SECONDS);
    }

    void focus(WindowId window)
    {
        ASSERT_EQ(xdotool(x, {"windowfocus", "--sync", std::to_string(window)}), 0);
    }

    // Closes the window as a player would; the screen memory at that moment.
    std::vector<uint8_t> close_window(WindowId window)
    {
        ask_to_close(x, window);
        EXPECT_EQ(wait_for_exit(END_SECONDS), 0) << ended.err;
        return ended.screen;
    }

    void wait_for_title(WindowId window, bool paused)
    {
        for (int32_t tries = 0; tries < 200; ++tries) {
            if ((window_title(x, window).find("paused") != std::string::npos) == paused)
                return;
            sleep_ms(10);
        }
        ADD_FAILURE() << "title still " << window_title(x, window);
    }
};

struct LookCase {
    const char* scale;    // MG_SCALE, empty for the default
    const char* palette;  // MG_PALETTE, empty for the default
    int32_t expected_scale;
    const ShadeColour* colours;
};

static const LookCase LOOK_CASES[] = {
    {"", "", 2, LCD_PALETTE},
    {"1", "", 1, LCD_PALETTE},
    {"3", "grey", 3, GREY_PALETTE},
};

TEST_F(WindowTest, TitleScreenIsTheScreenMemoryAtTheSetScaleAndPalette)
{
    std::string dir = pokuro_folder();
    std::vector<uint8_t> title = blind_screen(POKURO_PATH, "", dir);
    ASSERT_EQ(title.size(), 65536u);
    for (const LookCase& c : LOOK_CASES) {
        Settings settings;
        if (*c.scale)
            settings.push_back({"MG_SCALE", c.scale});
        if (*c.palette)
            settings.push_back({"MG_PALETTE", c.palette});
        WindowId window = open_window(POKURO_PATH, dir, settings);
        ASSERT_NE(window, 0ul) << "scale " << c.scale;
        Grab shown = settled_grab(x, window);
        EXPECT_EQ(shown.width, 640 * c.expected_scale);
        EXPECT_EQ(shown.height, 240 * c.expected_scale);
        EXPECT_EQ(window_title(x, window), "pokuro");
        std::vector<uint8_t> screen = close_window(window);
        EXPECT_EQ(screen, title) << "scale " << c.scale;
        EXPECT_EQ(picture_differences(shown, expected_picture(screen, c.expected_scale, c.colours,
                                                              shown.width, shown.height)), 0)
            << "scale " << c.scale << " palette " << c.palette;
    }
}

TEST_F(WindowTest, CursorMovesAsInABlindRunWithTheSameKeys)
{
    std::string dir = pokuro_folder();
    std::vector<uint8_t> expected = blind_screen(POKURO_PATH, "right\nright\ndown\n", dir);
    WindowId window = open_window(POKURO_PATH, dir, {});
    ASSERT_NE(window, 0ul);
    focus(window);
    Grab before = settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"key", "Right", "Right", "Down"}), 0);
    Grab after = settled_grab(x, window);
    EXPECT_GT(picture_differences(before, after), 0);
    std::vector<uint8_t> screen = close_window(window);
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(picture_differences(after, expected_picture(screen, 2, LCD_PALETTE, after.width, after.height)), 0);
}

// Screens of a blind zunbo run half-way between the falls of its first
// piece (one row every 6000 passes at the start): every screen the window
// can show while no key is pressed.
static std::vector<std::vector<uint8_t>> zunbo_fall_screens(const std::string& dir,
                                                            const std::string& first_keys = "")
{
    std::string keys = first_keys + "wait 3000\ndump fall0\n";
    for (int32_t k = 1; k < 16; ++k)
        keys += "wait 6000\ndump fall" + std::to_string(k) + "\n";
    blind_screen(ZUNBO_PATH, keys, dir);
    std::vector<std::vector<uint8_t>> screens;
    for (int32_t k = 0; k < 16; ++k)
        screens.push_back(read_file_bytes(dir + "/fall" + std::to_string(k)));
    return screens;
}

// Which of the fall screens the picture shows, or -1.
static int32_t fall_shown(const Grab& shown, const std::vector<std::vector<uint8_t>>& screens)
{
    for (size_t k = 0; k < screens.size(); ++k)
        if (picture_differences(shown, expected_picture(screens[k], 2, LCD_PALETTE, shown.width,
                                                        shown.height)) == 0)
            return static_cast<int32_t>(k);
    return -1;
}

static double now_s()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Pointer motion at a gaming mouse's rate and a burst of keys that do
// nothing in play (Q) leave machine time with real time: the screen at the
// close is the one a blind run with the same keys shows after as many
// seconds of falls, give or take a row. A machine that ran ahead at each
// event would be many rows further down.
TEST_F(WindowTest, PointerMotionAndKeyBurstsKeepThePace)
{
    const int32_t BURST = 100;
    std::string dir = make_temp_dir();
    std::string burst;
    for (int32_t k = 0; k < BURST; ++k)
        burst += "q\n";
    std::vector<std::vector<uint8_t>> screens = zunbo_fall_screens(dir, burst);
    double spawned = now_s();
    WindowId window = open_window(ZUNBO_PATH, dir, {});
    ASSERT_NE(window, 0ul);
    double shown = now_s();
    focus(window);
    move_pointer(x, window, 2.0, 1000);
    press_keys(x, "q", BURST, 4);
    move_pointer(x, window, 1.0, 1000);
    double closing = now_s();
    std::vector<uint8_t> screen = close_window(window);
    int32_t rows = -1;
    for (size_t k = 0; k < screens.size() && rows < 0; ++k)
        if (screen == screens[k])
            rows = static_cast<int32_t>(k);
    ASSERT_GE(rows, 0) << "not a screen of the first " << screens.size() << " s of falls";
    EXPECT_GE(rows, static_cast<int32_t>(closing - shown) - 1);
    EXPECT_LE(rows, static_cast<int32_t>(closing - spawned) + 1);
}

TEST_F(WindowTest, PieceFallsAndLosingFocusPausesTheMachine)
{
    std::string dir = make_temp_dir();
    std::vector<std::vector<uint8_t>> screens = zunbo_fall_screens(dir);
    WindowId window = open_window(ZUNBO_PATH, dir, {});
    ASSERT_NE(window, 0ul);
    focus(window);
    int32_t first = fall_shown(settled_grab(x, window), screens);
    sleep_ms(2500);
    ASSERT_EQ(xdotool(x, {"windowfocus", "--sync", std::to_string(root_window(x))}), 0);
    wait_for_title(window, true);
    Grab paused = grab_window(x, window);
    int32_t fallen = fall_shown(paused, screens);
    EXPECT_GE(first, 0);
    EXPECT_GT(fallen, first) << "the piece fell";
    sleep_ms(1500);
    EXPECT_EQ(picture_differences(paused, grab_window(x, window)), 0) << "nothing moves while paused";

    focus(window);
    wait_for_title(window, false);
    sleep_ms(1500);
    EXPECT_GT(fall_shown(grab_window(x, window), screens), fallen) << "the fall goes on";
    ASSERT_EQ(xdotool(x, {"windowfocus", "--sync", std::to_string(root_window(x))}), 0);
    wait_for_title(window, true);
    Grab last = grab_window(x, window);
    std::vector<uint8_t> screen = close_window(window);
    EXPECT_EQ(picture_differences(last, expected_picture(screen, 2, LCD_PALETTE, last.width, last.height)), 0);
}

struct KeyCase {
    const char* sent;   // as xdotool names it
    const char* value;  // as the program got it
};

static const KeyCase KEY_CASES[] = {
    {"Escape", "011B"}, {"space", "3920"},   {"Return", "1C0D"},  {"Up", "48E0"},
    {"Left", "4BE0"},   {"Right", "4DE0"},   {"Down", "50E0"},    {"KP_Up", "4800"},
    {"KP_Left", "4B00"}, {"KP_Right", "4D00"}, {"KP_Down", "5000"}, {"a", "1E61"},
    {"shift+a", "1E41"}, {"z", "2C7A"},      {"1", "0231"},       {"shift+1", "0221"},
    {"slash", "352F"},  {"shift+slash", "353F"},
};

TEST_F(WindowTest, KeysArriveAsTheirKeyboardValuesAndRepeatWhenHeld)
{
    WindowId window = open_window(KEY_ECHO_PATH, make_temp_dir(), {});
    ASSERT_NE(window, 0ul);
    focus(window);
    std::vector<std::string> keys = {"key", "--delay", "30"};
    std::string expected;
    for (const KeyCase& c : KEY_CASES) {
        keys.push_back(c.sent);
        expected += std::string(c.value) + "\n";
    }
    ASSERT_EQ(xdotool(x, keys), 0);
    ASSERT_EQ(xdotool(x, {"keydown", "m", "sleep", "1.2", "keyup", "m"}), 0);
    settled_grab(x, window);
    close_window(window);
    const std::string& out = ended.out;
    EXPECT_EQ(out.substr(0, expected.size()), expected);
    size_t repeats = 0;
    for (size_t at = out.find("326D\n", expected.size()); at != std::string::npos; at = out.find("326D\n", at + 1))
        ++repeats;
    EXPECT_GE(repeats, 3u) << "a held key repeats";
}

struct SizeCase {
    int32_t width, height;
    int32_t scale;
};

static const SizeCase SIZE_CASES[] = {
    {1500, 620, 2},  // wider and taller than twice the picture
    {1000, 700, 1},  // not wide enough for two
    {1920, 1000, 3},
};

TEST_F(WindowTest, ResizingKeepsAWholeScaleCentredOnBlack)
{
    WindowId window = open_window(KEY_ECHO_PATH, make_temp_dir(), {});
    ASSERT_NE(window, 0ul);
    settled_grab(x, window);  // shown and drawn, so its own first sizing is over
    for (const SizeCase& c : SIZE_CASES) {
        ASSERT_EQ(xdotool(x, {"windowsize", "--sync", std::to_string(window), std::to_string(c.width),
                              std::to_string(c.height)}), 0);
        // At the top left corner, so the largest size is still all on the screen
        // (a window partly off it cannot be grabbed).
        ASSERT_EQ(xdotool(x, {"windowmove", "--sync", std::to_string(window), "0", "0"}), 0);
        // The server may take a moment to give the window its new size.
        Grab shown = settled_grab(x, window);
        for (int32_t tries = 0; tries < 20 && (shown.width != c.width || shown.height != c.height); ++tries)
            shown = settled_grab(x, window);
        ASSERT_EQ(shown.width, c.width);
        ASSERT_EQ(shown.height, c.height);
        std::vector<uint8_t> screen(65536);
        // The test program's fixed pattern, as it draws it.
        for (int32_t y = 0; y < 240; ++y)
            for (int32_t byte = 0; byte < 160; ++byte)
                screen[y * 256 + byte] = static_cast<uint8_t>(y * 3 + byte);
        EXPECT_EQ(picture_differences(shown, expected_picture(screen, c.scale, LCD_PALETTE, c.width, c.height)), 0)
            << c.width << " x " << c.height;
    }
    close_window(window);
}

TEST_F(WindowTest, ScreenshotKeyWritesThePictureAsPng)
{
    std::string dir = pokuro_folder();
    WindowId window = open_window(POKURO_PATH, dir, {{"MG_PALETTE", "grey"}});
    ASSERT_NE(window, 0ul);
    focus(window);
    ASSERT_EQ(xdotool(x, {"key", "Right"}), 0);
    settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"key", "F12"}), 0);
    settled_grab(x, window);
    std::vector<uint8_t> screen = close_window(window);
    std::vector<std::string> shots = files_named(dir, "pokuro-", ".png");
    ASSERT_EQ(shots.size(), 1u);
    Grab shot = read_png(dir + "/" + shots[0]);
    EXPECT_EQ(picture_differences(shot, expected_picture(screen, 1, GREY_PALETTE, 640, 240)), 0);
}

struct EndCase {
    const char* name;
    int signal;  // 0: the window's close button
};

static const EndCase END_CASES[] = {
    {"close button", 0},
    {"Ctrl-C", SIGINT},
    {"terminate", SIGTERM},
};

TEST_F(WindowTest, ClosingOrInterruptingEndsAtOnceWithStatusZeroAfterTheDump)
{
    std::string dir = pokuro_folder();
    for (const EndCase& c : END_CASES) {
        WindowId window = open_window(POKURO_PATH, dir, {});
        ASSERT_NE(window, 0ul) << c.name;
        settled_grab(x, window);
        if (c.signal)
            kill(run.pid, c.signal);
        else
            ask_to_close(x, window);
        EXPECT_EQ(wait_for_exit(1.0), 0) << c.name;
        EXPECT_EQ(ended.screen.size(), 65536u) << c.name;
    }
}

TEST_F(WindowTest, NoWindowOpensWhenTheTileFileIsMissing)
{
    watch_new_windows(x);
    start_in_window(POKURO_PATH, make_temp_dir(), {});
    EXPECT_EQ(wait_for_exit(START_SECONDS), 1);
    EXPECT_EQ(windows_created(x), 0);
}

struct RefusalCase {
    const char* name;
    Settings settings;
    const char* named;  // what the one line must name
};

// No X server is needed to see these refused.
TEST(WindowRefusal, NoDisplayOrABadSettingIsOneClearLineAndStatusTwo)
{
    const RefusalCase cases[] = {
        {"no display", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "MG_DISPLAY=none"},
        {"no server there", {{"DISPLAY", ":999"}, {"WAYLAND_DISPLAY", ""}}, "MG_DISPLAY=none"},
        {"scale not a number", {{"DISPLAY", ":999"}, {"MG_SCALE", "big"}}, "MG_SCALE"},
        {"scale zero", {{"DISPLAY", ":999"}, {"MG_SCALE", "0"}}, "MG_SCALE"},
        {"unknown palette", {{"DISPLAY", ":999"}, {"MG_PALETTE", "blue"}}, "MG_PALETTE"},
    };
    for (const RefusalCase& c : cases) {
        RunRequest request;
        request.program = KEY_ECHO_PATH;
        request.env = c.settings;
        request.env.push_back({"MG_DISPLAY", ""});
        RunResult result = run_program(request);
        EXPECT_EQ(result.status, 2) << c.name;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
    }
}

static std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// A line of a recording that is a key, not a wait, a setting or a comment.
static bool is_key_line(const std::string& line)
{
    for (const char* word : {"#", "wait ", "time ", "pairs ", "off"})
        if (line.rfind(word, 0) == 0)
            return false;
    return !line.empty();
}

// A game played in the window with held and quick keys, recorded, replays
// headless to the same screen, score file and status.
TEST_F(WindowTest, RecordedGameReplaysHeadlessToTheSameEnd)
{
    std::string dir = make_temp_dir();
    WindowId window = open_window(ZUNBO_PATH, dir, {{"MG_RECORD", dir + "/game.keys"}});
    ASSERT_NE(window, 0ul);
    focus(window);
    settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"keydown", "Left"}), 0);
    sleep_ms(400);
    ASSERT_EQ(xdotool(x, {"keyup", "Left"}), 0);
    ASSERT_EQ(xdotool(x, {"key", "--delay", "15", "x", "x", "l", "l", "space"}), 0);
    sleep_ms(1200);
    std::vector<std::string> drops(30, "space");
    drops.insert(drops.begin(), {"key", "--delay", "40"});
    ASSERT_EQ(xdotool(x, drops), 0);  // to the top: the game ends and the record is saved
    sleep_ms(300);
    std::vector<uint8_t> played = close_window(window);
    std::vector<uint8_t> played_record = read_file_bytes(dir + "/zunbo.scr");
    ASSERT_FALSE(played_record.empty()) << "the game was played to its end";

    RunRequest replay;
    replay.program = ZUNBO_PATH;
    replay.env = {{"MG_KEYS", dir + "/game.keys"}};
    RunResult replayed = run_program(replay);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.screen, played);
    EXPECT_EQ(read_file_bytes(replayed.dir + "/zunbo.scr"), played_record);

    // Replayed in the window at the recorded pace, with a dump after every
    // key, it shows what the headless replay shows at each of them.
    std::string with_dumps;
    int32_t keys = 0;
    std::vector<uint8_t> recording = read_file_bytes(dir + "/game.keys");
    for (const std::string& line : lines_of(std::string(recording.begin(), recording.end()))) {
        with_dumps += line + "\n";
        if (is_key_line(line))
            with_dumps += "dump key" + std::to_string(keys++) + ".bin\n";
    }
    write_file_bytes(dir + "/dumps.keys", std::vector<uint8_t>(with_dumps.begin(), with_dumps.end()));
    std::string shown_dir = make_temp_dir();
    start_in_window(ZUNBO_PATH, shown_dir, {{"MG_KEYS", dir + "/dumps.keys"}, {"MG_DISPLAY", "sdl"}});
    EXPECT_EQ(wait_for_exit(START_SECONDS), 0) << ended.err;
    replay.env = {{"MG_KEYS", dir + "/dumps.keys"}};
    RunResult headless = run_program(replay);
    ASSERT_GT(keys, 30);
    for (int32_t k = 0; k < keys; ++k) {
        std::string name = "/key" + std::to_string(k) + ".bin";
        ASSERT_EQ(read_file_bytes(shown_dir + name), read_file_bytes(headless.dir + name)) << name;
    }
}
