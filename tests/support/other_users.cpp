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
