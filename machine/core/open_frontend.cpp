#include "open_frontend.h"

#include "power.h"
#include "report.h"
#include "say.h"

#include <cstdlib>
#include <string>

static const Frontend* chosen = &FRONTEND_NONE;
static const MachineSettings* given = nullptr;  // what chosen's open is given
static const Frontend* opened = nullptr;        // once open

void frontend_choose(const Frontend* frontend, const MachineSettings* settings)
{
    chosen = frontend;
    given = settings;
    opened = nullptr;
}

const Frontend* frontend_chosen()
{
    return chosen;
}

int16_t frontend_open_once()
{
    if (opened)
        return 0;
    if (chosen->open && !given) {
        // A frontend that needs settings was chosen without them: refused, not followed into null.
        refuse_run(
            (std::string("the ") + chosen->name + " frontend was chosen without settings").c_str());
    }
    if (chosen->open && !chosen->open(*given))
        std::exit(STATUS_REFUSED);
    opened = chosen;
    report_frontend_opened();
    return 1;
}

const Frontend* machine_frontend()
{
    return opened;
}

bool frontend_is_headless()
{
    return opened == &FRONTEND_NONE;
}
