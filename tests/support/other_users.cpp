/*
 * Turns a run request into one for setpriv: its options, then the old program, go in front of the
 * existing arguments, and request.program is overwritten last because the new arguments take its
 * old value.
 */
#include "other_users.h"

#include <string>
#include <unistd.h>

static const char SETPRIV[] = "/usr/bin/setpriv";

bool other_users_work()
{
    return geteuid() == 0 && access(SETPRIV, X_OK) == 0;
}

void run_as_user(RunRequest& request, uid_t uid)
{
    std::string id = std::to_string(uid);
    request.args.insert(request.args.begin(),
                        {"--reuid=" + id, "--regid=" + id, "--clear-groups", request.program});
    request.program = SETPRIV;
}

void run_bound_by_modes(RunRequest& request)
{
    request.args.insert(request.args.begin(),
                        {"--bounding-set=-dac_override,-dac_read_search", request.program});
    request.program = SETPRIV;
}
