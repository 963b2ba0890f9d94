// A file's name with a newline or a control byte in it never breaks a
// message in two: whatever the message, the name is shown escaped (\x0A)
// and the message is one line.
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

const char NAME[] = "a\nb\x01"
                    "c";               // the last part of every path tried
const char SHOWN[] = "a\\x0Ab\\x01c";  // as a message shows it

struct OneLineCase {
    const char* what;
    const char* program;
    std::vector<std::string> args;  // "@" stands for the path
    std::vector<std::pair<std::string, std::string>> env;
    const char* made;  // what stands at the path: "", "file", "full" (a link to /dev/full)
    int status;
    const char* said;  // the message, "@" for the path as shown
};

std::string with_path(const std::string& text, const std::string& path)
{
    std::string out;
    for (char c : text)
        out += c == '@' ? path : std::string(1, c);
    return out;
}

TEST(OneLine, APathWithANewlineOrControlByteIsShownEscapedOnOneLine)
{
    const OneLineCase cases[] = {
        {"power-on screen", ZUNBO_PATH, {}, {{"MG_SCREEN", "@"}}, "", 2, "zunbo: MG_SCREEN=@: "},
        {"key script", ZUNBO_PATH, {}, {{"MG_KEYS", "@"}}, "", 2, "zunbo: MG_KEYS: "},
        {"screen dump",
         ZUNBO_PATH,
         {},
         {{"MG_SCREEN_DUMP", "@/screen.bin"}},
         "",
         2,
         "zunbo: screen dump @/screen.bin: No such file or directory"},
        {"recording not made",
         ZUNBO_PATH,
         {},
         {{"MG_RECORD", "@/game.keys"}},
         "",
         2,
         "zunbo: MG_RECORD=@/game.keys: No such file or directory"},
        {"recording over the key script",
         ZUNBO_PATH,
         {},
         {{"MG_KEYS", "@"}, {"MG_RECORD", "@"}},
         "file",
         2,
         "zunbo: MG_RECORD=@: the file MG_KEYS reads"},
        {"recording stopped",
         ZUNBO_PATH,
         {},
         {{"MG_RECORD", "@"}},
         "full",
         3,
         "zunbo: recording @ stopped: No space left on device; the game goes on"},
        {"game's folder",
         ZUNBO_PATH,
         {},
         {{"MG_DATA", "@/data"}},
         "file",
         2,
         "zunbo: @ is not a folder"},
        {"tile file", POKURO_TILES_PATH, {"show", "@"}, {}, "", 1, "pokuro-tiles: @: "},
        {"dump to picture", DUMP2PNG_PATH, {"@", "out.png"}, {}, "", 1, "dump2png: @: "},
    };
    for (const OneLineCase& c : cases) {
        std::string dir = make_temp_dir();
        std::string path = dir + "/" + NAME;
        if (std::string(c.made) == "file")
            write_file_bytes(path, {'w', 'a', 'i', 't', ' ', '9', '\n'});
        if (std::string(c.made) == "full") {
            ASSERT_EQ(symlink("/dev/full", path.c_str()), 0);
        }
        RunRequest request;
        request.program = c.program;
        request.dir = dir;
        for (const std::string& arg : c.args)
            request.args.push_back(with_path(arg, path));
        if (std::string(c.program) == ZUNBO_PATH)
            request.keys = "wait 10\n";
        for (const auto& setting : c.env)
            request.env.push_back({setting.first, with_path(setting.second, path)});
        RunResult run = run_program(request);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
        std::string said = with_path(c.said, dir + "/" + SHOWN);
        EXPECT_EQ(run.err.substr(0, said.size()), said) << c.what;
    }
}

}  // namespace
