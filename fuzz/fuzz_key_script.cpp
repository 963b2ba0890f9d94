// Any bytes as a whole key script, read as the machine reads one: checked
// whole, then item by item. A script the check takes reads to its end with no
// error, and reads the same from a file as from a pipe.
#include "fuzz_input.h"
#include "script.h"

#include <cstdlib>

struct ScriptRead {
    int16_t opened;
    std::string error;
    std::vector<ScriptItem> items;
};

static ScriptRead read_whole(const char* path)
{
    ScriptRead read = {0, "", {}};
    ScriptSource source;
    read.opened = script_open(path, source, read.error);
    if (!read.opened)
        return read;
    ScriptItem item;
    int16_t got = 0;
    while ((got = script_next(source, item, read.error)) > 0)
        read.items.push_back(item);
    script_close(source);
    if (got < 0)
        std::abort();  // the check took a line the run refuses
    return read;
}

static bool same_items(const std::vector<ScriptItem>& a, const std::vector<ScriptItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].key != b[i].key || a[i].count != b[i].count ||
            a[i].path != b[i].path)
            return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptRead from_file = read_whole(fuzz_input_file(data, size));
    if (size > 65536)
        return 0;
    ScriptRead from_pipe = read_whole(fuzz_input_pipe(data, size));
    if (from_file.opened != from_pipe.opened || !same_items(from_file.items, from_pipe.items))
        std::abort();
    if (from_file.error.find('\n') != std::string::npos)
        std::abort();  // an error is one line
    return 0;
}
