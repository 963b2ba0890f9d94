#include "traced_run.h"

const char STRACE[] = "/usr/bin/strace";

bool strace_works()
{
    RunRequest probe;
    probe.program = STRACE;
    probe.args = {"-qq", "-o", "/dev/null", "/bin/true"};
    return run_program(probe).status == 0;
}

RunRequest traced_request(const std::string& program, const std::vector<std::string>& options)
{
    RunRequest request;
    request.program = STRACE;
    request.args = {"-f", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0"};
    request.args.insert(request.args.end(), options.begin(), options.end());
    request.args.push_back(program);
    return request;
}
