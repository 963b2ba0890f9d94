// The programs' Shift-JIS output: converted to UTF-8 for a terminal whose
// locale reads UTF-8, unchanged for any other locale and for a pipe. Run
// end to end with pokuro's usage text, through a pseudo-terminal.
#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

// Shift-JIS as pokuro stores it, and the same in UTF-8.
static const char USAGE_SJIS_LAST[] =
    "   filename  \x8B\xEE\x83\x66\x81\x5B\x83\x5E\x83\x74\x83\x40\x83\x43\x83\x8B.\n";
static const char USAGE_UTF8[] = " usage: pokuro [/s] [/m] [filename[.bf4]] [/?]\n"
                                 "         /s  (0,0)-(80,16)を駒データとしてセーブする.\n"
                                 "         /m  vormaを常駐させていない場合に必要.\n"
                                 "   filename  駒データファイル.\n"
                                 "BF4 File: Read error!!\n";

// After the game's own read error, the line on where its tile file was looked for.
static std::string looked_for(const std::string& dir)
{
    return "pokuro: no tile file pokuro.bf4 in " + dir + "; there is no tile set there\n";
}

// Everything the program wrote to the terminal in the folder, its line ends made plain.
static std::string run_in_terminal(const std::string& locale, const std::string& dir, int* status)
{
    int terminal = -1;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        setenv("LC_ALL", locale.c_str(), 1);
        setenv("MG_DISPLAY", "none", 1);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        execl(POKURO_PATH, "pokuro", "/?", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string shown;
    char buffer[512];
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<size_t>(got));
    close(terminal);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    std::string plain;
    for (char c : shown)
        if (c != '\r')
            plain += c;
    return plain;
}

TEST(ConsoleOut, AUtf8TerminalGetsUtf8)
{
    int status = 0;
    std::string dir = make_temp_dir();
    EXPECT_EQ(run_in_terminal("C.UTF-8", dir, &status), USAGE_UTF8 + looked_for(dir));
    EXPECT_EQ(status, 1);
}

TEST(ConsoleOut, OtherLocalesAndPipesGetTheBytesUnchanged)
{
    int status = 0;
    std::string dir = make_temp_dir();
    std::string in_c_terminal = run_in_terminal("C", dir, &status);
    EXPECT_NE(in_c_terminal.find(USAGE_SJIS_LAST), std::string::npos);
    EXPECT_EQ(status, 1);

    RunRequest request;
    request.program = POKURO_PATH;
    request.args = {"/?"};
    request.env = {{"LC_ALL", "C.UTF-8"}};
    request.dir = dir;
    RunResult piped = run_program(request);
    EXPECT_EQ(piped.out + piped.err, in_c_terminal);
    EXPECT_EQ(piped.err, looked_for(dir));
    EXPECT_EQ(piped.status, 1);
}
