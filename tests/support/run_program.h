// Runs a built program as a player would, headless with a key script or in
// a window on a test's X server, and collects what it left: exit status,
// standard output and error, the screen memory dump and the files in its
// working folder.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct RunRequest {
    std::string program;                                   // path of the executable
    std::vector<std::string> args;                         // arguments after the program name
    std::string keys;                                      // key script text; empty: no MG_KEYS
    std::vector<std::pair<std::string, std::string>> env;  // extra variables
    std::string dir;                                       // working folder; empty: a fresh one
    std::string display;                                   // X display to show on; empty: headless
};

struct RunResult {
    int status = -1;              // exit status; 128 + signal when killed
    std::string out;              // standard output bytes
    std::string err;              // standard error bytes
    std::vector<uint8_t> screen;  // MG_SCREEN_DUMP at the end (empty if none)
    std::string dir;              // the working folder used
};

// A run that has started and not been collected yet.
struct Running {
    pid_t pid = -1;   // -1 once it has ended or could not start
    std::string dir;  // the working folder used
    std::string keys_path, dump_path, out_path, err_path;
};

// Starts the program in its folder with standard input from /dev/null and
// its output into files there. The environment is ours less the machine's
// own variables, with MG_SCREEN_DUMP and (when keys are given) MG_KEYS set;
// headless, MG_DISPLAY=none; on a display, DISPLAY set and no
// WAYLAND_DISPLAY. The variables in request.env are added or override them.
Running start_program(const RunRequest& request);

// Waits for the run to end, at most the seconds given when they are not
// negative; one still going then is killed and its status is -1 (with 0
// seconds: a run a failed check left behind is ended at once).
RunResult finish_program(Running& running, double seconds = -1);

// Starts the program and waits for it.
RunResult run_program(const RunRequest& request);

// The program a test runs: the built one, or the one of that name in
// TEST_PROGRAMS_DIR when it is set (the wasm builds for Node, NAME.js).
std::string program_under_test(const std::string& built);

// Runs a tool with the arguments in dir, with no key script: what it left.
RunResult run_in_folder(const std::string& program, const std::string& dir,
                        const std::vector<std::string>& args);

// A fresh folder, removed with everything in it when the test program ends.
std::string make_temp_dir();
std::vector<uint8_t> read_file_bytes(const std::string& path);
bool file_exists(const std::string& path);
void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Names in a folder, sorted, without "." and "..".
std::vector<std::string> folder_entries(const std::string& dir);
