// Start-up of a wasm program, first thing in the machine's main: what the
// wasm C library leaves unlike a native process. It names the program for its
// messages after the name the module was started by, and takes the file
// creation mask of the Node process (the page: the usual 022) in place of
// the library's 0777, under which every file the games save would be made
// unreadable.
#include <emscripten.h>
#include <cerrno>
#include <sys/stat.h>

// clang-format off
EM_JS(char*, module_program_name, (), {
    var name = thisProgram.substring(thisProgram.lastIndexOf("/") + 1);
    if (name.endsWith(".js"))
        name = name.substring(0, name.length - 3);
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
});

EM_JS(int32_t, host_umask, (), {
    return typeof process === "object" && process.umask ? process.umask() : 18;
});
// clang-format on

void wasm_program_start()
{
    program_invocation_name = program_invocation_short_name = module_program_name();
    umask(static_cast<mode_t>(host_umask()));
}
