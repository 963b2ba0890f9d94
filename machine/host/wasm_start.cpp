// Start-up of a wasm program, first thing in the machine's main: what the
// wasm C library leaves unlike a native process. It names the program for its
// messages after the name the module was started by, and takes the file
// creation mask of the Node process (the page: the usual 022) in place of
// the library's 0777, under which every file the games save would be made
// unreadable.
#include <emscripten.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <sys/stat.h>

// clang-format off
// The name the module was started by, without its folder and ".js", into
// buffer (cut to fit).
EM_JS(void, module_program_name, (char* buffer, int32_t size), {
    var name = thisProgram.substring(thisProgram.lastIndexOf("/") + 1);
    if (name.endsWith(".js"))
        name = name.substring(0, name.length - 3);
    stringToUTF8(name, buffer, size);
});

EM_JS(int32_t, host_umask, (), {
    return typeof process === "object" && process.umask ? process.umask() : 18;
});
// clang-format on

static char program_name[NAME_MAX + 1];

void wasm_program_start()
{
    module_program_name(program_name, sizeof program_name);
    program_invocation_name = program_invocation_short_name = program_name;
    umask(static_cast<mode_t>(host_umask()));
}
