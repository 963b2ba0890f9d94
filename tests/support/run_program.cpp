#include "run_program.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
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

// The environment of the run: ours, less the machine's own variables, plus
// the ones the case asks for.
static std::vector<std::string> run_environment(const RunRequest& request,
                                                const std::string& keys_path,
                                                const std::string& dump_path)
{
    std::vector<std::pair<std::string, std::string>> vars = {
        {"MG_DISPLAY", "none"}, {"MG_SCREEN_DUMP", dump_path}};
    if (!keys_path.empty())
        vars.push_back({"MG_KEYS", keys_path});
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
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "MG_", 3) != 0)
            env.push_back(*entry);
    for (const auto& var : vars)
        env.push_back(var.first + "=" + var.second);
    return env;
}

RunResult run_program(const RunRequest& request)
{
    RunResult result;
    result.dir = request.dir.empty() ? make_temp_dir() : request.dir;
    std::string keys_path, dump_path = result.dir + "/.screen.dump";
    if (!request.keys.empty()) {
        keys_path = result.dir + "/.keys";
        write_file_bytes(keys_path, std::vector<uint8_t>(request.keys.begin(), request.keys.end()));
    }
    std::remove(dump_path.c_str());
    std::string out_path = result.dir + "/.stdout", err_path = result.dir + "/.stderr";

    std::vector<std::string> env = run_environment(request, keys_path, dump_path);
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::vector<std::string> argv_text = command_of(request);
    std::vector<char*> argv;
    for (auto& arg : argv_text)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The program opens its files by bare name, so it runs inside the folder.
    posix_spawn_file_actions_addchdir_np(&actions, result.dir.c_str());
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid > 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    result.out = read_all(out_path);
    result.err = read_all(err_path);
    result.screen = read_file_bytes(dump_path);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    std::remove(dump_path.c_str());
    if (!keys_path.empty())
        std::remove(keys_path.c_str());
    return result;
}
