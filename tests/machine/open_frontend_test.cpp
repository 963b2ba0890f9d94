// The frontend chosen at start and opened at the first peek.
#include "frontend.h"
#include "open_frontend.h"

#include <gtest/gtest.h>

namespace {

int16_t open_with(const MachineSettings&)
{
    return 1;
}

const Frontend NEEDS_SETTINGS = {"needy", open_with, nullptr, nullptr, nullptr, nullptr, nullptr};

// The header lets a frontend be chosen with no settings; one whose open
// takes them refuses the run then, rather than reading through null.
TEST(OpenFrontend, OneChosenWithoutTheSettingsItsOpenTakesRefusesTheRun)
{
    EXPECT_EXIT(
        {
            frontend_choose(&NEEDS_SETTINGS, nullptr);
            frontend_open_once();
        },
        testing::ExitedWithCode(2), "^machine_tests: the needy frontend was chosen without settings\n$");
}

}  // namespace
