// Any values of the MG_ variables (the bytes cut at each NUL, in turn): taken
// or refused with one line, and a taken value is within its bounds.
#include "fuzz_input.h"
#include "setting_table.h"
#include "settings.h"

#include <cstdlib>
#include <cstring>

static std::vector<std::string> values;

// The values in turn for the settings in the table's order.
static const char* look_up(const char* name)
{
    for (size_t i = 0; i < values.size() && SETTING_ROWS[i].name; ++i)
        if (std::strcmp(SETTING_ROWS[i].name, name) == 0)
            return values[i].c_str();
    return nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    values = fuzz_split(data, size);
    MachineSettings settings = {};
    std::string why;
    if (!settings_parse(look_up, settings, why)) {
        if (why.empty() || why.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    if (settings.speed < 0 || settings.speed > 100000000)
        std::abort();
    return 0;
}
