// The games in real windows on a virtual X server: keys sent with xdotool,
// the window's pixels held against the screen memory dumped at the same
// moment, focus, closing, and the cases where no window may open.
#include "picture_check.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <dirent.h>

const double START_SECONDS = 20;  // generous: sanitizer builds start slowly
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
    RunResult ended;     // what the last run that ended left
    pid_t manager = -1;  // a window manager the test started

    void SetUp() override
    {
        if (!xvfb_installed())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(start_x(x, 1920, 1080));
    }

    void TearDown() override
    {
        finish_program(run, 0);
        stop_window_manager(manager);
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
    bool sdl_makes_it;  // SDL makes the window, as on a desktop that offers Wayland too
};

static const LookCase LOOK_CASES[] = {
    {"", "", 2, LCD_PALETTE, false},
    {"1", "", 1, LCD_PALETTE, false},
    {"3", "grey", 3, GREY_PALETTE, false},
    {"", "", 2, LCD_PALETTE, true},
};

// The window's first picture as soon as anything is drawn in it.
static Grab first_picture(XSession& x, WindowId window)
{
    for (int32_t tries = 0; tries < 2000; ++tries) {
        Grab grab = grab_window(x, window);
        for (uint32_t pixel : grab.pixels)
            if (pixel != 0)
                return grab;
    }
    return Grab();
}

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
        if (c.sdl_makes_it) {
            settings.push_back({"WAYLAND_DISPLAY", "no-such-wayland-display"});
            settings.push_back({"SDL_VIDEODRIVER", "x11"});
        }
        WindowId window = open_window(POKURO_PATH, dir, settings);
        ASSERT_NE(window, 0ul) << "scale " << c.scale;
        Grab first = first_picture(x, window);
        EXPECT_EQ(picture_differences(first, expected_picture(title, c.expected_scale, c.colours,
                                                              first.width, first.height)),
                  0)
            << "the first picture seen, scale " << c.scale << " palette " << c.palette;
        Grab shown = settled_grab(x, window);
        EXPECT_EQ(shown.width, 640 * c.expected_scale);
        EXPECT_EQ(shown.height, 240 * c.expected_scale);
        EXPECT_EQ(window_title(x, window), "pokuro (F1: help)");
        std::vector<uint8_t> screen = close_window(window);
        EXPECT_EQ(screen, title) << "scale " << c.scale;
        EXPECT_EQ(picture_differences(shown, expected_picture(screen, c.expected_scale, c.colours,
                                                              shown.width, shown.height)),
                  0)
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
    EXPECT_EQ(
        picture_differences(after, expected_picture(screen, 2, LCD_PALETTE, after.width, after.height)),
        0);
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
        if (picture_differences(
                shown, expected_picture(screens[k], 2, LCD_PALETTE, shown.width, shown.height)) == 0)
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

// Whether the picture is the plain one dimmed: every pixel darker, or black
// in both, outside the rows from skip_from to skip_to (an overlay's).
static bool dimmed_over(const Grab& shown, const Grab& plain, int32_t skip_from, int32_t skip_to)
{
    if (shown.width != plain.width || shown.height != plain.height || shown.pixels.empty())
        return false;
    auto light = [](uint32_t pixel) {
        return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
    };
    for (int32_t y = 0; y < shown.height; ++y) {
        if (y >= skip_from && y < skip_to)
            continue;
        for (int32_t x_at = 0; x_at < shown.width; ++x_at) {
            size_t at = static_cast<size_t>(y) * shown.width + x_at;
            uint32_t a = light(shown.pixels[at]), b = light(plain.pixels[at]);
            if (!(a < b || (a == 0 && b == 0)))
                return false;
        }
    }
    return true;
}

// Which of the fall screens the picture shows dimmed, outside the paused
// line across the middle, or -1.
static int32_t dimmed_fall_shown(const Grab& shown, const std::vector<std::vector<uint8_t>>& screens)
{
    for (size_t k = 0; k < screens.size(); ++k)
        if (dimmed_over(shown, expected_picture(screens[k], 2, LCD_PALETTE, shown.width, shown.height),
                        200, 280))
            return static_cast<int32_t>(k);
    return -1;
}

TEST_F(WindowTest, PieceFallsAndLosingFocusPausesTheMachineDimmed)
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
    Grab paused = settled_grab(x, window);
    int32_t fallen = dimmed_fall_shown(paused, screens);
    EXPECT_GE(first, 0);
    EXPECT_GT(fallen, first) << "the piece fell, and the paused picture is that screen dimmed";
    EXPECT_EQ(fall_shown(paused, screens), -1) << "a paused picture is not the plain one";
    sleep_ms(1500);
    EXPECT_EQ(picture_differences(paused, grab_window(x, window)), 0) << "nothing moves while paused";

    focus(window);
    wait_for_title(window, false);
    sleep_ms(1500);
    EXPECT_GT(fall_shown(grab_window(x, window), screens), fallen) << "the fall goes on, undimmed";
    ASSERT_EQ(xdotool(x, {"windowfocus", "--sync", std::to_string(root_window(x))}), 0);
    wait_for_title(window, true);
    Grab last = settled_grab(x, window);
    std::vector<uint8_t> screen = close_window(window);
    EXPECT_TRUE(
        dimmed_over(last, expected_picture(screen, 2, LCD_PALETTE, last.width, last.height), 200, 280))
        << "the screen memory holds the game's screen, not the overlay";
}

TEST_F(WindowTest, HelpSheetPausesTheMachineAndItsClosingKeyGoesNoFurther)
{
    std::string dir = make_temp_dir();
    std::vector<std::vector<uint8_t>> screens = zunbo_fall_screens(dir);
    WindowId window = open_window(ZUNBO_PATH, dir, {});
    ASSERT_NE(window, 0ul);
    focus(window);
    settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"key", "F1"}), 0);
    wait_for_title(window, true);
    Grab sheet = settled_grab(x, window);
    EXPECT_EQ(fall_shown(sheet, screens), -1) << "the sheet is over the picture";
    sleep_ms(1500);
    EXPECT_EQ(picture_differences(sheet, grab_window(x, window)), 0) << "nothing moves under the sheet";
    // Space would drop the piece; as the key that closes the sheet it does nothing.
    ASSERT_EQ(xdotool(x, {"key", "space"}), 0);
    wait_for_title(window, false);
    Grab after = settled_grab(x, window);
    int32_t shown = fall_shown(after, screens);
    EXPECT_GE(shown, 0) << "the picture is the game's again, the piece not dropped";
    sleep_ms(1500);
    EXPECT_GT(fall_shown(grab_window(x, window), screens), shown) << "the fall goes on";
    ASSERT_EQ(xdotool(x, {"key", "F1"}), 0);
    wait_for_title(window, true);
    Grab last = settled_grab(x, window);
    std::vector<uint8_t> screen = close_window(window);
    EXPECT_TRUE(
        dimmed_over(last, expected_picture(screen, 2, LCD_PALETTE, last.width, last.height), 8, 472))
        << "the screen memory holds the game's screen, not the sheet";
}

struct KeyCase {
    const char* sent;   // as xdotool names it
    const char* value;  // as the program got it
};

static const KeyCase KEY_CASES[] = {
    {"Escape", "011B"},  {"space", "3920"},       {"Return", "1C0D"},  {"Up", "48E0"},
    {"Left", "4BE0"},    {"Right", "4DE0"},       {"Down", "50E0"},    {"KP_Up", "4800"},
    {"KP_Left", "4B00"}, {"KP_Right", "4D00"},    {"KP_Down", "5000"}, {"a", "1E61"},
    {"shift+a", "1E41"}, {"z", "2C7A"},           {"1", "0231"},       {"shift+1", "0221"},
    {"slash", "352F"},   {"shift+slash", "353F"},
};

TEST_F(WindowTest, KeysArriveAsTheirKeyboardValues)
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
    settled_grab(x, window);
    close_window(window);
    EXPECT_EQ(ended.out, expected);
}

static size_t count_of(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

struct RepeatCase {
    const char* setting;  // MG_REPEAT, empty for the default
    const char* held;     // as xdotool names it
    const char* value;
    size_t fewest, most;  // values while held 1.2 s, the press with its repeats
    size_t per_second;    // the repeats a held key adds each second past the first
};

// The default is 170 ms, then 30 a second: 1 + (1200 - 170) / 33 = 32.
// The desktop's own repeat comes too, and must never be passed on.
static const RepeatCase REPEAT_CASES[] = {
    {"", "m", "326D", 20, 33, 30},
    {"", "Down", "50E0", 20, 33, 30},
    {"500,5", "m", "326D", 3, 5, 5},
    {"0", "m", "326D", 1, 1, 0},
};

// The most values of a key held for the seconds given: a loaded machine
// holds it past the 1.2 s asked for, and the repeats of that time come too.
static size_t most_values(const RepeatCase& c, double held_seconds)
{
    double over = held_seconds - 1.2;
    return c.most + (over > 0 ? static_cast<size_t>(std::ceil(over * double(c.per_second))) : 0);
}

TEST_F(WindowTest, HeldKeysRepeatAtTheSetPaceNotTheDesktops)
{
    for (const RepeatCase& c : REPEAT_CASES) {
        Settings settings;
        if (*c.setting)
            settings.push_back({"MG_REPEAT", c.setting});
        WindowId window = open_window(KEY_ECHO_PATH, make_temp_dir(), settings);
        ASSERT_NE(window, 0ul);
        focus(window);
        // The key is down no longer than the call to xdotool takes.
        auto pressed = std::chrono::steady_clock::now();
        ASSERT_EQ(xdotool(x, {"keydown", c.held, "sleep", "1.2", "keyup", c.held}), 0);
        double held = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
        settled_grab(x, window);
        close_window(window);
        std::string out = ended.out;
        size_t values = count_of(out, std::string(c.value) + "\n");
        EXPECT_EQ(values * 5, out.size()) << c.setting << ": nothing but the held key: " << out;
        EXPECT_GE(values, c.fewest) << c.setting << " " << c.held;
        EXPECT_LE(values, most_values(c, held))
            << c.setting << " " << c.held << ", held " << held << " s";
    }
}

struct SizeCase {
    int32_t width, height;
    int32_t scale;  // the whole scale the window snaps to
};

static const SizeCase SIZE_CASES[] = {
    {1500, 620, 2},                    // a little over two
    {1000, 700, 2},                    // one and a half and more across: two is nearer
    {900, 700, 1},                     // under one and a half across
    {1920, 1000, 3}, {2300, 1000, 3},  // nearer four, but four is larger than the desktop
};

TEST_F(WindowTest, AResizeSnapsToTheNearestWholeScale)
{
    WindowId window = open_window(KEY_ECHO_PATH, make_temp_dir(), {});
    ASSERT_NE(window, 0ul);
    settled_grab(x, window);  // shown and drawn, so its own first sizing is over
    for (const SizeCase& c : SIZE_CASES) {
        ASSERT_EQ(xdotool(x, {"windowsize", "--sync", std::to_string(window), std::to_string(c.width),
                              std::to_string(c.height)}),
                  0);
        // At the top left corner, so the largest size is still all on the screen
        // (a window partly off it cannot be grabbed).
        ASSERT_EQ(xdotool(x, {"windowmove", "--sync", std::to_string(window), "0", "0"}), 0);
        // The snap comes once the size has been at rest a moment.
        int32_t width = 640 * c.scale, height = 240 * c.scale;
        Grab shown = settled_grab(x, window);
        for (int32_t tries = 0; tries < 20 && (shown.width != width || shown.height != height); ++tries)
            shown = settled_grab(x, window);
        ASSERT_EQ(shown.width, width) << c.width << " x " << c.height;
        ASSERT_EQ(shown.height, height) << c.width << " x " << c.height;
        std::vector<uint8_t> screen(65536);
        // The test program's fixed pattern, as it draws it.
        for (int32_t y = 0; y < 240; ++y)
            for (int32_t byte = 0; byte < 160; ++byte)
                screen[y * 256 + byte] = static_cast<uint8_t>(y * 3 + byte);
        EXPECT_EQ(
            picture_differences(shown, expected_picture(screen, c.scale, LCD_PALETTE, width, height)), 0)
            << c.width << " x " << c.height;
    }
    close_window(window);
}

// Pixels in which two pictures of one size differ, in rows from to to.
static int64_t differences_in_rows(const Grab& a, const Grab& b, int32_t from, int32_t to)
{
    int64_t count = 0;
    for (int32_t y = from; y < to && y < a.height && y < b.height; ++y)
        for (int32_t x_at = 0; x_at < a.width && x_at < b.width; ++x_at)
            count += a.pixels[static_cast<size_t>(y) * a.width + x_at] !=
                     b.pixels[static_cast<size_t>(y) * b.width + x_at];
    return count;
}

TEST_F(WindowTest, ScreenshotKeyWritesThePictureAsPngAndSaysWhere)
{
    std::string dir = pokuro_folder();
    WindowId window = open_window(POKURO_PATH, dir, {{"MG_PALETTE", "grey"}});
    ASSERT_NE(window, 0ul);
    focus(window);
    ASSERT_EQ(xdotool(x, {"key", "Right"}), 0);
    settled_grab(x, window);
    Grab before = settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"key", "F12"}), 0);
    sleep_ms(300);
    Grab noticed = grab_window(x, window);
    EXPECT_GT(picture_differences(before, noticed), 0) << "a notice says where the shot went";
    EXPECT_EQ(differences_in_rows(before, noticed, 0, 400), 0)
        << "the notice is at the foot of the picture";
    sleep_ms(3500);
    EXPECT_EQ(picture_differences(before, grab_window(x, window)), 0) << "and goes after a while";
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

struct IconCase {
    const char* program;
    const char* icon;  // the menu icon drawn from the same pictures
};

TEST_F(WindowTest, EachGameHasItsOwnIconOnItsWindow)
{
    const IconCase cases[] = {{POKURO_PATH, POKURO_ICON_PNG}, {ZUNBO_PATH, ZUNBO_ICON_PNG}};
    for (const IconCase& c : cases) {
        WindowId window = open_window(c.program, pokuro_folder(), {});
        ASSERT_NE(window, 0ul) << c.program;
        settled_grab(x, window);
        Grab icon = window_icon(x, window);
        Grab drawn = read_png(c.icon);
        ASSERT_GT(drawn.width, 0) << c.icon;
        for (uint32_t& pixel : icon.pixels)
            pixel &= 0xFFFFFF;  // the see-through pixels are black in both
        EXPECT_EQ(icon.width, drawn.width) << c.program;
        EXPECT_EQ(picture_differences(icon, drawn), 0) << c.program;
        close_window(window);
    }
}

// With a window manager: F11 and Alt+Enter in and out of fullscreen, the
// picture at the largest whole scale in the middle of the screen, and the
// help sheet (a pause that shows) there too.
TEST_F(WindowTest, FullscreenUnderAWindowManager)
{
    if (!openbox_installed())
        GTEST_SKIP() << "openbox is not installed";
    manager = start_window_manager(x);
    ASSERT_GT(manager, 0);
    std::string dir = pokuro_folder();
    WindowId window = open_window(POKURO_PATH, dir, {});
    ASSERT_NE(window, 0ul);
    focus(window);
    settled_grab(x, window);
    struct Step {
        const char* key;
        int32_t width, height, scale;
    };
    const Step steps[] = {{"F11", 1920, 1080, 3},
                          {"F11", 1280, 480, 2},
                          {"alt+Return", 1920, 1080, 3},
                          {"alt+Return", 1280, 480, 2},
                          {"F11", 1920, 1080, 3}};
    Grab shown;
    for (const Step& step : steps) {
        ASSERT_EQ(xdotool(x, {"key", step.key}), 0);
        shown = settled_grab(x, window);
        for (int32_t tries = 0; tries < 20 && shown.width != step.width; ++tries)
            shown = settled_grab(x, window);
        EXPECT_EQ(shown.width, step.width) << step.key;
        EXPECT_EQ(shown.height, step.height) << step.key;
    }
    ASSERT_EQ(xdotool(x, {"key", "F1"}), 0);
    wait_for_title(window, true);
    Grab sheet = settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"key", "Escape"}), 0);
    wait_for_title(window, false);
    Grab back = settled_grab(x, window);
    focus_elsewhere(x);
    wait_for_title(window, true);
    Grab paused = settled_grab(x, window);
    std::vector<uint8_t> screen = close_window(window);
    EXPECT_EQ(picture_differences(back, expected_picture(screen, 3, LCD_PALETTE, 1920, 1080)), 0)
        << "the Esc that closed the sheet opened no menu";
    EXPECT_TRUE(dimmed_over(sheet, back, 180 + 8, 180 + 720 - 8))
        << "the sheet dims the picture round it";
    // The paused line across the middle: picture rows 108 to 131, three times over.
    EXPECT_TRUE(dimmed_over(paused, back, 180 + 3 * 108, 180 + 3 * 132)) << "a lost focus dims it too";
    EXPECT_GT(differences_in_rows(paused, back, 180 + 3 * 108, 180 + 3 * 132), 0)
        << "with the paused line";
}

// The pad through SDL's virtual joystick (a test hook): each button's key from the face,
// Back for the help sheet, a button closing it without going further, and a
// held button repeating.
TEST_F(WindowTest, PadButtonsArriveAsKeysAndRepeatWhenHeld)
{
    Settings settings = {{"MG_TEST_VIRTUAL_PAD",
                          "up:50 down:50 left:50 right:50 a:50 b:50 y:50 start:50 x:50 "
                          "back:50 a:50 down:1200"}};
    WindowId window = open_window(KEY_ECHO_PATH, make_temp_dir(), settings);
    ASSERT_NE(window, 0ul);
    focus(window);
    sleep_ms(6500);  // the presses take about 3.5 s, each change a frame late at most
    close_window(window);
    std::string out = ended.out;
    // As the face (test_face.cpp) names them: B sends k and Y x, as a key script types them.
    std::string presses = "48E0\n50E0\n4BE0\n4DE0\n3920\n256B\n2D78\n011B\n";
    ASSERT_EQ(out.substr(0, presses.size()), presses) << out;
    std::string held = out.substr(presses.size());
    size_t values = count_of(held, "50E0\n");
    EXPECT_EQ(values * 5, held.size())
        << "X gives nothing; the button that closed the sheet went no further: " << out;
    EXPECT_GE(values, 20u) << out;
    EXPECT_LE(values, 40u) << out;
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
        {"repeat without a rate", {{"DISPLAY", ":999"}, {"MG_REPEAT", "170"}}, "MG_REPEAT"},
        {"repeat rate zero", {{"DISPLAY", ":999"}, {"MG_REPEAT", "170,0"}}, "MG_REPEAT"},
        {"repeat delay zero", {{"DISPLAY", ":999"}, {"MG_REPEAT", "0,30"}}, "MG_REPEAT"},
        {"repeat too fast", {{"DISPLAY", ":999"}, {"MG_REPEAT", "170,1000"}}, "MG_REPEAT"},
    };
    for (const RefusalCase& c : cases) {
        RunRequest request;
        request.program = KEY_ECHO_PATH;
        request.env = c.settings;
        request.env.push_back({"MG_DISPLAY", ""});
        RunResult result = run_program(request);
        EXPECT_EQ(result.status, 2) << c.name;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << c.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1)
            << c.name << ": " << result.err;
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

// The game in progress: a pokuro game closed by the window manager's close
// button, or killed outright, is offered at the next start over the picture
// (screen memory untouched); Enter or a click on the offer carries it on,
// back to the same screen memory, waiting for the player's next key, which
// plays on from there.
struct CutCase {
    const char* name;
    bool killed;
    bool answer_by_click;
};

static const CutCase CUT_CASES[] = {
    {"closed, carried on by Enter", false, false},
    {"killed, carried on by a click", true, true},
};

TEST_F(WindowTest, AGameClosedOrKilledComesBackToTheSameScreenAtTheNextStart)
{
    const std::string played = "right\nright\ndown\nspace\n";
    for (const CutCase& c : CUT_CASES) {
        std::string dir = pokuro_folder();
        std::vector<uint8_t> expected = blind_screen(POKURO_PATH, played, dir);
        std::vector<uint8_t> then_left = blind_screen(POKURO_PATH, played + "left\n", dir);
        WindowId window = open_window(POKURO_PATH, dir, {});
        ASSERT_NE(window, 0ul) << c.name;
        focus(window);
        settled_grab(x, window);
        ASSERT_EQ(xdotool(x, {"key", "--delay", "30", "Right", "Right", "Down", "space"}), 0);
        settled_grab(x, window);
        if (c.killed) {
            sleep_ms(1500);  // the last keys are on the disk within a second
            kill(run.pid, SIGKILL);
            EXPECT_EQ(wait_for_exit(END_SECONDS), 128 + SIGKILL) << c.name;
        } else {
            EXPECT_EQ(close_window(window), expected) << c.name;
        }

        // closed at the offer: screen memory is the power-on screen, the game kept still
        window = open_window(POKURO_PATH, dir, {});
        ASSERT_NE(window, 0ul) << c.name;
        Grab offer = settled_grab(x, window);
        std::vector<uint8_t> blank(65536, 0);
        int64_t offer_pixels = picture_differences(
            offer, expected_picture(blank, 2, LCD_PALETTE, offer.width, offer.height));
        EXPECT_GT(offer_pixels, 0) << c.name << ": the offer is drawn over the picture";
        EXPECT_LT(offer_pixels, 640 * 2 * 24 * 2) << c.name << ": a line, no more";
        EXPECT_EQ(close_window(window), blank) << c.name;

        window = open_window(POKURO_PATH, dir, {});
        ASSERT_NE(window, 0ul) << c.name;
        focus(window);
        settled_grab(x, window);
        if (c.answer_by_click)
            ASSERT_EQ(xdotool(x, {"mousemove", "--window", std::to_string(window), "640", "240", "click",
                                  "1"}),
                      0);
        else
            ASSERT_EQ(xdotool(x, {"key", "Return"}), 0);
        Grab held = settled_grab(x, window);
        int64_t held_pixels = picture_differences(
            held, expected_picture(expected, 2, LCD_PALETTE, held.width, held.height));
        EXPECT_GT(held_pixels, 0) << c.name << ": the game back, a line over it";
        EXPECT_LT(held_pixels, 640 * 2 * 24 * 2) << c.name;
        ASSERT_EQ(xdotool(x, {"key", "Left"}), 0);
        Grab going = settled_grab(x, window);
        EXPECT_EQ(picture_differences(
                      going, expected_picture(then_left, 2, LCD_PALETTE, going.width, going.height)),
                  0)
            << c.name << ": the next key plays on";
        EXPECT_EQ(close_window(window), then_left) << c.name;
    }
}

TEST_F(WindowTest, AGameLeftByItsQuitComesBackNew)
{
    std::string dir = pokuro_folder();
    std::vector<uint8_t> title = blind_screen(POKURO_PATH, "wait 1\n", dir);
    WindowId window = open_window(POKURO_PATH, dir, {});
    ASSERT_NE(window, 0ul);
    focus(window);
    settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"key", "--delay", "30", "Right", "space", "Escape", "q"}), 0);
    EXPECT_EQ(wait_for_exit(END_SECONDS), 0) << ended.err;
    EXPECT_FALSE(file_exists(dir + "/pokuro.resume"));

    window = open_window(POKURO_PATH, dir, {});
    ASSERT_NE(window, 0ul);
    Grab shown = settled_grab(x, window);
    EXPECT_EQ(
        picture_differences(shown, expected_picture(title, 2, LCD_PALETTE, shown.width, shown.height)),
        0)
        << "no offer: the title screen";
    EXPECT_EQ(close_window(window), title);
}

// A tile file changed since the game began: no offer, and the line that
// says why is on standard error and over the picture, at its foot.
TEST_F(WindowTest, AChangedTileFileIsSaidAndTheGameStartsNew)
{
    std::string dir = pokuro_folder();
    WindowId window = open_window(POKURO_PATH, dir, {});
    ASSERT_NE(window, 0ul);
    focus(window);
    settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"key", "Right"}), 0);
    settled_grab(x, window);
    close_window(window);
    std::vector<uint8_t> tiles = read_file_bytes(dir + "/pokuro.bf4");
    tiles.back() ^= 0xFF;
    write_file_bytes(dir + "/pokuro.bf4", tiles);
    std::vector<uint8_t> title = blind_screen(POKURO_PATH, "wait 1\n", dir);

    window = open_window(POKURO_PATH, dir, {});
    ASSERT_NE(window, 0ul);
    Grab shown = settled_grab(x, window);
    Grab plain = expected_picture(title, 2, LCD_PALETTE, shown.width, shown.height);
    EXPECT_GT(picture_differences(shown, plain), 0) << "the notice";
    EXPECT_LE(picture_differences(shown, plain), 640 * 2 * 24 * 2) << "a line, no more";
    EXPECT_EQ(close_window(window), title);
    EXPECT_EQ(ended.err,
              "pokuro: the game left unfinished is not carried on: pokuro.bf4 changed since it began\n");
}

// The player's own keys: given on the F1 sheet (F2, the game's key, the
// player's), kept in the game's folder, mapped by the window before the
// machine: a recording made with them holds the game's own keys and
// replays headless to the same screen.
TEST_F(WindowTest, APlayersOwnKeyPlaysAndItsRecordingReplaysWithTheGamesKeys)
{
    std::string dir = pokuro_folder();
    std::vector<uint8_t> expected = blind_screen(POKURO_PATH, "right\nright\ndown\nspace\n", dir);
    std::vector<uint8_t> one_right = blind_screen(POKURO_PATH, "right\n", dir);
    WindowId window =
        open_window(POKURO_PATH, dir, {{"MG_RECORD", dir + "/game.keys"}, {"MG_RESUME", "0"}});
    ASSERT_NE(window, 0ul);
    focus(window);
    settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"key", "--delay", "40", "F1", "F2", "Right", "a", "Escape"}), 0);
    wait_for_title(window, false);
    ASSERT_EQ(xdotool(x, {"key", "--delay", "30", "a", "a", "Down", "space"}), 0);
    settled_grab(x, window);
    EXPECT_EQ(close_window(window), expected);
    std::vector<uint8_t> keymap = read_file_bytes(dir + "/pokuro.keymap");
    EXPECT_NE(std::string(keymap.begin(), keymap.end()).find("\nright key a\n"), std::string::npos);
    std::vector<uint8_t> recording = read_file_bytes(dir + "/game.keys");
    std::vector<std::string> recorded = lines_of(std::string(recording.begin(), recording.end()));
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "right"), 2) << "the game's own key";
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "a"), 0);

    RunRequest replay;
    replay.program = POKURO_PATH;
    replay.dir = pokuro_folder();
    replay.env = {{"MG_KEYS", dir + "/game.keys"}};
    EXPECT_EQ(run_program(replay).screen, expected);

    window = open_window(POKURO_PATH, dir, {{"MG_RESUME", "0"}});
    ASSERT_NE(window, 0ul);
    focus(window);
    settled_grab(x, window);
    ASSERT_EQ(xdotool(x, {"key", "a"}), 0);
    settled_grab(x, window);
    EXPECT_EQ(close_window(window), one_right) << "kept for the next start";
}

// A pad button of the player's (X gives nothing of itself) gives the game's
// key; a line of the keymap that names no key of the game is said and passed over.
TEST_F(WindowTest, APlayersOwnPadButtonGivesTheGamesKey)
{
    std::string dir = make_temp_dir();
    const std::string keymap = "left pad x\njump key q\n";
    write_file_bytes(dir + "/key_echo.keymap", std::vector<uint8_t>(keymap.begin(), keymap.end()));
    WindowId window = open_window(KEY_ECHO_PATH, dir, {{"MG_TEST_VIRTUAL_PAD", "x:50 a:50"}});
    ASSERT_NE(window, 0ul);
    focus(window);
    sleep_ms(2000);
    close_window(window);
    EXPECT_EQ(ended.out, "4BE0\n3920\n");
    EXPECT_NE(ended.err.find(
                  "key_echo: key_echo.keymap:2: not a key of the game and one of yours; passed over\n"),
              std::string::npos)
        << ended.err;
}
