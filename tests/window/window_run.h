// Running a program in a window on the test's X server, and xdotool on it.
#pragma once
#include "x_session.h"

#include <string>
#include <utility>
#include <vector>

struct WindowRun {
    pid_t pid = -1;
    std::string dir;     // its working folder
    std::string dump;    // where MG_SCREEN_DUMP puts the screen at the end
};

typedef std::vector<std::pair<std::string, std::string>> Settings;

// Starts the program in dir with DISPLAY set to the session's, MG_SCREEN_DUMP
// set, no other MG_ variable but those in settings; output goes to files in
// dir.
WindowRun start_in_window(XSession& x, const std::string& program, const std::string& dir,
                          const Settings& settings, const std::vector<std::string>& args = {});

// The exit status, or -1 when it had not ended in time (it is then killed).
int wait_for_exit(WindowRun& run, double seconds);
// Ends a run that a failed check left behind.
void kill_run(WindowRun& run);

std::string run_output(const WindowRun& run);  // standard output
std::string run_errors(const WindowRun& run);  // standard error

// Runs xdotool on the session's display; its exit status.
int xdotool(XSession& x, const std::vector<std::string>& args);
