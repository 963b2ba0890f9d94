/*
 * Gives a test its own Xvfb server and one Xlib connection to it, both held in an XSession.
 * start_x spawns the server, learns its display number through a pipe and connects; the calls that
 * find, read, steer or count windows work over that connection, so they belong between start_x and
 * stop_x. A window manager is a further child process whose pid the caller keeps and hands back to
 * end it. Readiness is found by polling with short sleeps.
 */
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

// Xlib's error handler gets no caller data, so the result goes through this flag; grab_window
// clears it before its requests and reads it after them.
static bool x_error = false;

// Xlib's default handler prints the error and exits, which would end the whole test run when a
// window vanishes between being found and being read.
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

bool openbox_installed()
{
    return access("/usr/bin/openbox", X_OK) == 0;
}

static bool has_window_manager(XSession& x)
{
    Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(x.display, DefaultRootWindow(x.display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &count, &after, &data);
    if (data)
        XFree(data);
    return count == 1;
}

// A window manager that has said so on the root may not yet take the windows
// mapped while it finishes starting: it is ready once a window of our own,
// mapped now, has been taken in (given its WM_STATE) within a second.
static bool manages_a_new_window(XSession& x)
{
    // The probe leaves override_redirect off, so mapping it goes through the window manager, which
    // is the step being tested.
    Window probe = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, 8, 8, 0, 0, 0);
    XMapWindow(x.display, probe);
    XSync(x.display, False);
    Atom state = XInternAtom(x.display, "WM_STATE", False);
    bool managed = false;
    for (int32_t waited = 0; waited < 1000 && !managed; waited += 20) {
        sleep_ms(20);
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(x.display, probe, state, 0, 2, False, state, &type, &format, &count, &after,
                           &data);
        if (data)
            XFree(data);
        managed = count > 0;
    }
    XDestroyWindow(x.display, probe);
    XSync(x.display, False);
    return managed;
}

pid_t start_window_manager(XSession& x)
{
    std::string display = "DISPLAY=" + x.display_name;
    const char* argv[] = {"/usr/bin/openbox", "--sm-disable", nullptr};
    const char* envp[] = {display.c_str(), "HOME=/nonexistent", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t manager = -1;
    if (posix_spawn(&manager, argv[0], &actions, nullptr, const_cast<char**>(argv),
                    const_cast<char**>(envp)) != 0)
        manager = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Up to 10 s of waiting for the root property are followed by up to ten probes of about 1 s,
    // so a failing start can take some 20 s. After a failed spawn manager is -1 and both loops are
    // skipped.
    for (int32_t waited = 0; manager > 0 && waited < 10000 && !has_window_manager(x); waited += 20)
        sleep_ms(20);
    for (int32_t tries = 0; manager > 0 && tries < 10; ++tries)
        if (manages_a_new_window(x))
            return manager;
    stop_window_manager(manager);
    return -1;
}

void stop_window_manager(pid_t manager)
{
    // kill with -1 would signal every process the user may signal, and with 0 the test's own
    // process group, so the -1 of a failed start must stop here.
    if (manager <= 0)
        return;
    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
}

// Xvfb writes the display number it took to the pipe once it is ready.
static std::string read_display_number(int fd)
{
    std::string number;
    pollfd ready = {fd, POLLIN, 0};
    char c;
    // The 10 s limit applies to each byte, not to the whole number. End of file also ends the
    // loop, which is how a server that died early is noticed.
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
                          screen.c_str(),  "-nolisten",  "tcp",           "-br",     nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawn(&x.server, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to be closed before reading: while it stays open, the death of
    // Xvfb gives no end of file and the read would sit out its 10 s.
    close(channel[1]);
    std::string number = spawned == 0 ? read_display_number(channel[0]) : "";
    close(channel[0]);
    // The server may be running by now with its pid in x.server, so stop_x is due after a false
    // return too.
    if (number.empty())
        return false;
    x.display_name = ":" + number;
    x.display = XOpenDisplay(x.display_name.c_str());
    XSetErrorHandler(note_x_error);
    return x.display != nullptr;
}

void stop_x(XSession& x)
{
    // The connection closes before the server ends, because Xlib treats a server lost under an
    // open connection as fatal and exits the process. Both fields are reset afterwards, so a
    // second call does nothing.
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
    // Looks first and sleeps after, so 0.5 s gives 50 looks, while a time of 0 gives none.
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
    // Pixel (3, 2) of a window 100 wide lands at 2 * 100 + 3 = 203. The mask keeps the 24 colour
    // bits, so leftover high bits cannot make two like pictures differ.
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
    // Fifty rounds of 150 ms make about 7.5 s; a window that keeps changing then gives its last
    // grab, which is empty if that one failed.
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
    // The length limit counts 32-bit units, so 256 means at most 1024 bytes of title, while count
    // comes back in bytes for 8-bit text. A title that is missing or stored under another type
    // gives an empty string.
    if (XGetWindowProperty(x.display, window, name, 0, 256, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

void focus_elsewhere(XSession& x)
{
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(x.display, DefaultScreen(x.display));
    Window elsewhere =
        XCreateWindow(x.display, DefaultRootWindow(x.display), 0, 0, 1, 1, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(x.display, elsewhere);
    // The server must have mapped the window before the focus moves there, since focusing a window
    // that is not viewable is a BadMatch error.
    XSync(x.display, False);
    XSetInputFocus(x.display, elsewhere, RevertToParent, CurrentTime);
    XSync(x.display, False);
}

Grab window_icon(XSession& x, Window window)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    Grab icon;
    Atom name = XInternAtom(x.display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(x.display, window, name, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count >= 2) {
        // Xlib hands 32-bit property items over as longs, 8 bytes wide on 64-bit Linux, so the
        // data cannot be read as uint32_t. Width and height come first, then the pixels: a 16 by
        // 16 icon needs a count of at least 258.
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        int32_t width = static_cast<int32_t>(values[0]), height = static_cast<int32_t>(values[1]);
        if (count >= 2 + static_cast<unsigned long>(width) * static_cast<unsigned long>(height)) {
            icon.width = width;
            icon.height = height;
            for (unsigned long at = 0; at < static_cast<unsigned long>(width * height); ++at)
                icon.pixels.push_back(static_cast<uint32_t>(values[2 + at]));
        }
    }
    if (data)
        XFree(data);
    return icon;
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
    // With an empty event mask the event goes to the client that created the window. That program
    // decides whether to close, so the window may still be there on return.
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
    // The round trip brings in events the server has already sent before the queue is looked at.
    // Reading takes events of other types off the queue too, and a second call counts just what
    // came after the first.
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
