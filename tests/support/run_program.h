// Runs a built program headless, as a player would, with a key script, and
// collects what it left: exit status, standard output and error, the screen
// memory dump and the files in its working folder.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RunRequest {
    std::string program;                 // path of the executable
    std::vector<std::string> args;       // arguments after the program name
    std::string keys;                    // key script text; empty: no MG_KEYS
    std::vector<std::pair<std::string, std::string>> env;  // extra variables
    std::string dir;                     // working folder; empty: a fresh one
};

struct RunResult {
    int status = -1;                     // exit status; 128 + signal when killed
    std::string out;                     // standard output bytes
    std::string err;                     // standard error bytes
    std::vector<uint8_t> screen;         // MG_SCREEN_DUMP at the end (empty if none)
    std::string dir;                     // the working folder used
};

// MG_DISPLAY=none, MG_SCREEN_DUMP and (when keys are given) MG_KEYS are set
// for the run; the variables in request.env are added or override them.
RunResult run_program(const RunRequest& request);

// The program a test runs: the built one, or the one of that name in
// TEST_PROGRAMS_DIR when it is set (the wasm builds for Node, NAME.js).
std::string program_under_test(const std::string& built);

// A fresh folder, removed with everything in it when the test program ends.
std::string make_temp_dir();
std::vector<uint8_t> read_file_bytes(const std::string& path);
bool file_exists(const std::string& path);
void write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Names in a folder, sorted, without "." and "..".
std::vector<std::string> folder_entries(const std::string& dir);
