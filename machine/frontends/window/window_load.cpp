// The window frontend as the program holds it: the first picture drawn with
// plain Xlib (window_first.cpp), then SDL's part of the window loaded (a
// private shared object found by the program's run path) and every call
// passed on to it.
#include "window_module.h"
#include "window_first.h"
#include "say.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

static const Frontend* loaded = nullptr;  // SDL's part, once open
static const WindowPad* given_pad = nullptr;
static FirstWindow first = {nullptr, 0};

void window_give_pad(const WindowPad* pad)
{
    given_pad = pad;
}

const WindowPad* window_given_pad()
{
    return given_pad;
}

static void* open_in(const std::string& folder)
{
    std::string path = folder + "/" + WINDOW_MODULE_FILE;
    return access(path.c_str(), F_OK) == 0 ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
}

// The program's own folder: the build puts the module beside the games.
static void* open_beside_program()
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return nullptr;
    std::string program(path, static_cast<size_t>(length));
    return open_in(program.substr(0, program.rfind('/')));
}

// Looked for by full name on the program's own library path as the loader
// reads it (its run path, $ORIGIN made the program's folder: where the
// package puts it), then beside the program (the build's): a plain dlopen
// searches as its caller, which a sanitizer's hook would be.
static void* open_module()
{
    void* self = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo sizes;
    if (!self || dlinfo(self, RTLD_DI_SERINFOSIZE, &sizes) != 0)
        return open_beside_program();
    std::vector<uint64_t> room((sizes.dls_size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
    Dl_serinfo* paths = reinterpret_cast<Dl_serinfo*>(room.data());
    paths->dls_size = sizes.dls_size;
    paths->dls_cnt = sizes.dls_cnt;
    if (dlinfo(self, RTLD_DI_SERINFO, paths) == 0)
        for (unsigned int index = 0; index < paths->dls_cnt; ++index)
            if (void* module = open_in(paths->dls_serpath[index].dls_name))
                return module;
    return open_beside_program();
}

static const Frontend* load_module()
{
    void* module = open_module();
    void* entry = module ? dlsym(module, WINDOW_MODULE_ENTRY) : nullptr;
    if (!entry) {
        const char* error = dlerror();
        std::string why =
            std::string("cannot open a window (") +
            (error ? error
                   : WINDOW_MODULE_FILE " is neither on the program's library path nor beside it") +
            "); use MG_DISPLAY=none to run without one";
        say_line(why.c_str());
        return nullptr;
    }
    return reinterpret_cast<WindowModuleEntry>(entry)(&first);
}

static int16_t load_open(const MachineSettings& settings)
{
    window_first_paint(settings, first);
    const Frontend* module = load_module();
    if (!module || !module->open(settings))
        return 0;
    loaded = module;
    return 1;
}

static void load_pump()
{
    loaded->pump();
}

static void load_wait_until(uint64_t deadline)
{
    loaded->wait_until(deadline);
}

static void load_close()
{
    if (loaded)
        loaded->close();
}

// A notice before the window opens is on standard error alone.
static void load_notice(const char* text)
{
    if (loaded)
        loaded->notice(text);
}

static void load_hold(const char* text, uint16_t click_key)
{
    if (loaded)
        loaded->hold_line(text, click_key);
}

// "sdl" is the window's name in MG_DISPLAY.
extern const Frontend FRONTEND_WINDOW = {"sdl",      load_open,   load_pump, load_wait_until,
                                         load_close, load_notice, load_hold};
