#include "x_session.h"
#include "run_program.h"
#include "x_input.h"
#include "x_window.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static bool x_error = false;

static int note_x_error(Display*, XErrorEvent*)
{
    x_error = true;
    return 0;
}

static void sleep_ms(int32_t ms)
{
    timespec pause_for = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&pause_for, nullptr);
}

bool xvfb_installed()
{
    return access("/usr/bin/Xvfb", X_OK) == 0;
}

// Xvfb writes the display number it took to the pipe once it is ready.
static std::string read_display_number(int fd)
{
    std::string number;
    pollfd ready = {fd, POLLIN, 0};
    char c;
    while (poll(&ready, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n')
        number += c;
    return number;
}

bool start_x(XSession& x, int32_t width, int32_t height)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    std::string fd_text = std::to_string(channel[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"/usr/bin/Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0",
                          screen.c_str(), "-nolisten", "tcp", "-br", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawn(&x.server, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    std::string number = spawned == 0 ? read_display_number(channel[0]) : "";
    close(channel[0]);
    if (number.empty())
        return false;
    x.display_name = ":" + number;
    x.display = XOpenDisplay(x.display_name.c_str());
    XSetErrorHandler(note_x_error);
    return x.display != nullptr;
}

void stop_x(XSession& x)
{
    if (x.display)
        XCloseDisplay(x.display);
    x.display = nullptr;
    if (x.server > 0) {
        kill(x.server, SIGTERM);
        waitpid(x.server, nullptr, 0);
    }
    x.server = -1;
}

Window wait_for_window(XSession& x, pid_t pid, double seconds)
{
    for (int32_t waited = 0; waited < seconds * 1000; waited += 10) {
        Window window = find_window(x.display, pid);
        if (window)
            return window;
        sleep_ms(10);
    }
    return 0;
}

Grab grab_window(XSession& x, Window window)
{
    Grab grab;
    XWindowAttributes attributes;
    x_error = false;
    if (!XGetWindowAttributes(x.display, window, &attributes))
        return grab;
    XImage* image = XGetImage(x.display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image || x_error)
        return grab;
    grab.width = attributes.width;
    grab.height = attributes.height;
    grab.pixels.resize(static_cast<size_t>(grab.width) * static_cast<size_t>(grab.height));
    for (int32_t y = 0; y < grab.height; ++y)
        for (int32_t x_at = 0; x_at < grab.width; ++x_at)
            grab.pixels[static_cast<size_t>(y) * grab.width + x_at] =
                static_cast<uint32_t>(XGetPixel(image, x_at, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return grab;
}

Grab settled_grab(XSession& x, Window window)
{
    Grab last = grab_window(x, window);
    for (int32_t tries = 0; tries < 50; ++tries) {
        sleep_ms(150);
        Grab now = grab_window(x, window);
        // A failed grab (the window mid-change) is never the settled picture.
        if (!now.pixels.empty() && now.pixels == last.pixels)
            return now;
        last = now;
    }
    return last;
}

std::string window_title(XSession& x, Window window)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    Atom name = XInternAtom(x.display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(x.display, "UTF8_STRING", False);
    if (XGetWindowProperty(x.display, window, name, 0, 256, False, utf8, &type, &format, &count,
                           &after, &data) == Success && data)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

WindowId root_window(XSession& x)
{
    return DefaultRootWindow(x.display);
}

void window_size(XSession& x, Window window, int32_t& width, int32_t& height)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(x.display, window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

void ask_to_close(XSession& x, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x.display, window, False, NoEventMask, &event);
    XFlush(x.display);
}

int xdotool(XSession& x, const std::vector<std::string>& args)
{
    static const std::string folder = make_temp_dir();  // for its output files
    RunRequest request;
    request.program = "xdotool";
    request.args = args;
    request.dir = folder;
    request.display = x.display_name;
    return run_program(request).status;
}

void watch_new_windows(XSession& x)
{
    XSelectInput(x.display, DefaultRootWindow(x.display), SubstructureNotifyMask);
    XSync(x.display, True);  // drop what came before
}

int32_t windows_created(XSession& x)
{
    XSync(x.display, False);
    int32_t created = 0;
    while (XPending(x.display)) {
        XEvent event;
        XNextEvent(x.display, &event);
        if (event.type == CreateNotify)
            ++created;
    }
    return created;
}

void move_pointer(XSession& x, WindowId window, double seconds, double hz)
{
    move_pointer_over(x.display, window, seconds, hz);
}

void press_keys(XSession& x, const char* keysym, int32_t count, double gap_ms)
{
    press_key_burst(x.display, XKeysymToKeycode(x.display, XStringToKeysym(keysym)), count, gap_ms);
}
