#include "run_program.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static std::vector<std::string> temp_dirs;
static pid_t temp_dirs_owner = 0;

// Only the process that made them removes them: a death test's child exits
// through here too, while its parent still works in them.
static void remove_temp_dirs()
{
    if (getpid() != temp_dirs_owner)
        return;
    std::error_code ignored;
    for (const std::string& dir : temp_dirs)
        std::filesystem::remove_all(dir, ignored);
}

std::string make_temp_dir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/mgtest.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return "";
    if (temp_dirs.empty()) {
        temp_dirs_owner = getpid();
        std::atexit(remove_temp_dirs);
    }
    temp_dirs.push_back(name.data());
    return name.data();
}

std::vector<uint8_t> read_file_bytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

bool file_exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::vector<std::string> folder_entries(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* folder = opendir(dir.c_str());
    if (!folder)
        return names;
    while (dirent* entry = readdir(folder))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

std::string program_under_test(const std::string& built)
{
    const char* dir = std::getenv("TEST_PROGRAMS_DIR");
    if (!dir || !*dir)
        return built;
    return std::string(dir) + "/" + std::filesystem::path(built).filename().string() + ".js";
}

// A .js program is a wasm module run by Node.
static std::vector<std::string> command_of(const RunRequest& request)
{
    std::vector<std::string> command;
    const std::string& program = request.program;
    if (program.size() > 3 && program.compare(program.size() - 3, 3, ".js") == 0)
        command.push_back("node");
    command.push_back(program);
    command.insert(command.end(), request.args.begin(), request.args.end());
    return command;
}

static std::string read_all(const std::string& path)
{
    std::vector<uint8_t> bytes = read_file_bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

static bool named(const char* entry, const std::string& name)
{
    return std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=';
}

// The environment of the run: ours, less the machine's own variables and
// those the run sets, plus the ones the case asks for.
static std::vector<std::string> run_environment(const RunRequest& request, const Running& running)
{
    std::vector<std::pair<std::string, std::string>> vars = {{"MG_SCREEN_DUMP", running.dump_path}};
    if (request.display.empty())
        vars.push_back({"MG_DISPLAY", "none"});
    else
        vars.push_back({"DISPLAY", request.display});
    if (!running.keys_path.empty())
        vars.push_back({"MG_KEYS", running.keys_path});
    for (const auto& extra : request.env) {
        bool replaced = false;
        for (auto& var : vars)
            if (var.first == extra.first) {
                var.second = extra.second;
                replaced = true;
            }
        if (!replaced)
            vars.push_back(extra);
    }
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        bool set_here = std::strncmp(*entry, "MG_", 3) == 0 ||
                        (!request.display.empty() && named(*entry, "WAYLAND_DISPLAY"));
        for (const auto& var : vars)
            set_here = set_here || named(*entry, var.first);
        if (!set_here)
            env.push_back(*entry);
    }
    for (const auto& var : vars)
        env.push_back(var.first + "=" + var.second);
    return env;
}

// The pointers posix_spawn wants, ended by a null, into the strings given.
static std::vector<char*> c_strings(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    return pointers;
}

Running start_program(const RunRequest& request)
{
    Running running;
    running.dir = request.dir.empty() ? make_temp_dir() : request.dir;
    running.dump_path = running.dir + "/.screen.dump";
    running.out_path = running.dir + "/.stdout";
    running.err_path = running.dir + "/.stderr";
    if (!request.keys.empty()) {
        running.keys_path = running.dir + "/.keys";
        write_file_bytes(running.keys_path,
                         std::vector<uint8_t>(request.keys.begin(), request.keys.end()));
    }
    std::remove(running.dump_path.c_str());

    std::vector<std::string> env = run_environment(request, running);
    std::vector<std::string> args = command_of(request);
    std::vector<char*> argv = c_strings(args), envp = c_strings(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, running.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, running.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The program opens its files by bare name, so it runs inside the folder.
    posix_spawn_file_actions_addchdir_np(&actions, running.dir.c_str());
    // A bare name (a tool, or node for a wasm program) is looked for on the path.
    if (posix_spawnp(&running.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        running.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return running;
}

// The exit status; -1 when the time ran out first, and the run is then killed.
static int wait_for_status(pid_t pid, double seconds)
{
    int wstatus = 0;
    if (seconds < 0) {
        waitpid(pid, &wstatus, 0);
    } else {
        int32_t waited = 0;
        while (waitpid(pid, &wstatus, WNOHANG) != pid) {
            if (waited >= seconds * 1000) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                return -1;
            }
            timespec pause_for = {0, 5000000};
            nanosleep(&pause_for, nullptr);
            waited += 5;
        }
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

RunResult finish_program(Running& running, double seconds)
{
    RunResult result;
    result.dir = running.dir;
    if (running.pid > 0)
        result.status = wait_for_status(running.pid, seconds);
    running.pid = -1;
    result.out = read_all(running.out_path);
    result.err = read_all(running.err_path);
    result.screen = read_file_bytes(running.dump_path);
    std::remove(running.out_path.c_str());
    std::remove(running.err_path.c_str());
    std::remove(running.dump_path.c_str());
    if (!running.keys_path.empty())
        std::remove(running.keys_path.c_str());
    return result;
}

RunResult run_program(const RunRequest& request)
{
    Running running = start_program(request);
    return finish_program(running);
}

RunResult run_in_folder(const std::string& program, const std::string& dir,
                        const std::vector<std::string>& args)
{
    RunRequest request;
    request.program = program;
    request.args = args;
    request.dir = dir;
    return run_program(request);
}
