// Any bytes as one key script line: parsed or refused, never a crash.
#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    ScriptItem item;
    std::string error;
    script_parse_line(line, item, error);
    return 0;
}
