#include "traced_run.h"

const char STRACE[] = "/usr/bin/strace";

bool strace_works()
{
    RunRequest probe;
    probe.program = STRACE;
    probe.args = {"-qq", "-o", "/dev/null", "/bin/true"};
    return run_program(probe).status == 0;
}

void run_under_strace(RunRequest& request, const std::vector<std::string>& options)
{
    std::vector<std::string> args = {"-f", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(request.program);
    args.insert(args.end(), request.args.begin(), request.args.end());
    request.program = STRACE;
    request.args = args;
}
