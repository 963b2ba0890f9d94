// The program's short name for its messages, which the wasm C library
// leaves unset: taken from the name the module was started by, before any
// other start-up code can need it.
#include <emscripten.h>
#include <cerrno>

EM_JS(char*, module_program_name, (), {
    var name = thisProgram.substring(thisProgram.lastIndexOf("/") + 1);
    if (name.endsWith(".js"))
        name = name.substring(0, name.length - 3);
    var size = lengthBytesUTF8(name) + 1;
    var text = _malloc(size);
    stringToUTF8(name, text, size);
    return text;
});

__attribute__((constructor(101))) static void name_program()
{
    program_invocation_name = program_invocation_short_name = module_program_name();
}
