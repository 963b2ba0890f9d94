/*
 * Runs a program as a child process on a test's X display and gathers what it leaves behind.
 * start_in_window builds the environment and arguments, spawns the child and returns the WindowRun
 * that the other calls work on. wait_for_exit and kill_run reap the child and set pid to -1, so a
 * second call on the same run touches no process. Output goes through files in the run's folder,
 * so it is complete only once the child has ended.
 */
#include "window_run.h"

#include "run_program.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Ours, less the machine's variables and the display, plus the run's.
static std::vector<std::string> run_environment(XSession& x, const WindowRun& run,
                                                const Settings& settings)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "MG_", 3) != 0 && std::strncmp(*entry, "DISPLAY=", 8) != 0 &&
            std::strncmp(*entry, "WAYLAND_DISPLAY=", 16) != 0)
            env.push_back(*entry);
    env.push_back("DISPLAY=" + x.display_name);
    env.push_back("MG_SCREEN_DUMP=" + run.dump);
    for (const auto& setting : settings)
        env.push_back(setting.first + "=" + setting.second);
    return env;
}

// The pointers execve wants, ended by a null, into the strings given.
static std::vector<char*> c_strings(std::vector<std::string>& texts)
{
    // The strings must outlive these pointers and stay unchanged, as growing the vector or a
    // string may move the characters.
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    return pointers;
}

static pid_t spawn_in(const std::string& dir, std::vector<std::string> args,
                      std::vector<std::string> env)
{
    std::vector<char*> argv = c_strings(args), envp = c_strings(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order. The output files are opened before the folder
    // change, so a relative dir still resolves from the parent's folder.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir + "/.stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir + "/.stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    // A failure comes back as an error number and may leave pid unspecified, hence the reset to
    // -1.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

WindowRun start_in_window(XSession& x, const std::string& program, const std::string& dir,
                          const Settings& settings, const std::vector<std::string>& args)
{
    WindowRun run;
    run.dir = dir;
    run.dump = dir + "/.screen.dump";
    // Removes an earlier run's dump, so that it cannot pass for this one's.
    std::remove(run.dump.c_str());
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    run.pid = spawn_in(dir, argv, run_environment(x, run, settings));
    return run;
}

int wait_for_exit(WindowRun& run, double seconds)
{
    if (run.pid <= 0)
        return -1;
    // Counts 5 ms sleeps, not clock time: 0.5 s gives 100 polls, and 0 kills the child without
    // polling.
    for (int32_t waited = 0; waited < seconds * 1000; waited += 5) {
        int status = 0;
        if (waitpid(run.pid, &status, WNOHANG) == run.pid) {
            run.pid = -1;
            // Death by a signal gives 128 plus its number, so SIGTERM (15) gives 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        timespec pause_for = {0, 5000000};
        nanosleep(&pause_for, nullptr);
    }
    kill_run(run);
    return -1;
}

void kill_run(WindowRun& run)
{
    // kill() takes 0 or -1 as a whole group of processes, so such a pid must not reach it.
    if (run.pid <= 0)
        return;
    kill(run.pid, SIGKILL);
    waitpid(run.pid, nullptr, 0);
    run.pid = -1;
}

std::string run_output(const WindowRun& run)
{
    std::vector<uint8_t> bytes = read_file_bytes(run.dir + "/.stdout");
    return std::string(bytes.begin(), bytes.end());
}

std::string run_errors(const WindowRun& run)
{
    std::vector<uint8_t> bytes = read_file_bytes(run.dir + "/.stderr");
    return std::string(bytes.begin(), bytes.end());
}

int xdotool(XSession& x, const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
            env.push_back(*entry);
    env.push_back("DISPLAY=" + x.display_name);
    std::vector<char*> argp = c_strings(argv), envp = c_strings(env);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argp.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    // Blocks with no time limit until xdotool ends, including any sleep among its arguments.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
