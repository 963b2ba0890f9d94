// Any argument list for pokuro (the bytes cut at each NUL): the tile file's
// name always ends inside its 13 bytes.
#include "fuzz_input.h"
#include "../pokuro/command_line.h"
#include "keys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::freopen("/dev/null", "w", stdout))  // the usage text, many times over
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments = fuzz_split(data, size);
    std::vector<char*> argv = {const_cast<char*>("pokuro")};
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    std::strcpy(tile_file_name, "pokuro.bf4");
    make_tiles_flag = 0;
    pair_mode = 1;
    take_arguments(static_cast<int>(argv.size() - 1), argv.data());
    if (std::memchr(tile_file_name, '\0', TILE_NAME_BYTES) == nullptr)
        std::abort();
    return 0;
}
