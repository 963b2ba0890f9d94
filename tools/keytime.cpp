// Measures a program's window from outside, as a player sees it: the time
// from a key sent through XTest to the first changed pixel, the moments the
// picture changes, and the time from start to the first frame.
//   keytime keys PID COUNT KEYSYM...   COUNT key presses, the keysyms in turn
//   keytime watch PID SECONDS          the time (ms) of every change, one a line
//   keytime start PROGRAM [ARG...]     ms from start to the map and a first frame, then ends it
//   keytime motion PID SECONDS HZ      the pointer moved over the window HZ times a second
//   keytime burst PID COUNT GAP_MS KEYSYM   COUNT presses of the key, GAP_MS apart
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "x_input.h"
#include "x_window.h"

extern char** environ;

const double KEY_TIMEOUT_MS = 1000.0;
const double START_TIMEOUT_MS = 10000.0;
// Between grabs the X server is left free to deliver the program's picture.
const double POLL_GAP_MS = 0.1;

struct Grabber {
    Display* display;
    Window window;
    XImage* image;
    XShmSegmentInfo segment;
    size_t bytes;
};

static bool x_error = false;

static int note_x_error(Display*, XErrorEvent*)
{
    x_error = true;
    return 0;
}

static void sleep_ms(double ms)
{
    long long ns = static_cast<long long>(ms * 1e6);
    timespec pause_for = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    nanosleep(&pause_for, nullptr);
}

static bool open_grabber(Grabber& grabber, Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, window, &attributes))
        return false;
    grabber = {display, window, nullptr, {}, 0};
    grabber.image =
        XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                        nullptr, &grabber.segment, static_cast<unsigned>(attributes.width),
                        static_cast<unsigned>(attributes.height));
    if (!grabber.image)
        return false;
    grabber.bytes =
        static_cast<size_t>(grabber.image->bytes_per_line) * static_cast<size_t>(attributes.height);
    grabber.segment.shmid = shmget(IPC_PRIVATE, grabber.bytes, IPC_CREAT | 0600);
    grabber.segment.shmaddr = grabber.image->data =
        static_cast<char*>(shmat(grabber.segment.shmid, nullptr, 0));
    grabber.segment.readOnly = False;
    shmctl(grabber.segment.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    if (grabber.image->data == reinterpret_cast<char*>(-1))
        return false;
    return XShmAttach(display, &grabber.segment);
}

// The window's pixels now, into the grabber's image.
static bool grab(Grabber& grabber)
{
    x_error = false;
    bool got = XShmGetImage(grabber.display, grabber.window, grabber.image, 0, 0, AllPlanes);
    return got && !x_error;
}

static std::vector<char> grab_copy(Grabber& grabber)
{
    grab(grabber);
    return std::vector<char>(grabber.image->data, grabber.image->data + grabber.bytes);
}

static bool differs(const Grabber& grabber, const std::vector<char>& before)
{
    return std::memcmp(grabber.image->data, before.data(), grabber.bytes) != 0;
}

// A picture that holds still for a while, so a change seen next is the key's.
static std::vector<char> settled_picture(Grabber& grabber)
{
    std::vector<char> picture = grab_copy(grabber);
    for (int32_t tries = 0; tries < 100; ++tries) {
        sleep_ms(30);
        grab(grabber);
        if (!differs(grabber, picture))
            break;
        picture = grab_copy(grabber);
    }
    return picture;
}

static double median_of(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// ms from sending the key to the first grab that differs; -1 when none came.
static double time_key(Grabber& grabber, KeyCode code)
{
    std::vector<char> before = settled_picture(grabber);
    double sent = now_ms();
    XTestFakeKeyEvent(grabber.display, code, True, 0);
    // Once the server has taken the key in, grabs can no longer hold it up.
    XSync(grabber.display, False);
    double taken = -1;
    while (now_ms() - sent < KEY_TIMEOUT_MS) {
        if (grab(grabber) && differs(grabber, before)) {
            taken = now_ms() - sent;
            break;
        }
        sleep_ms(POLL_GAP_MS);
    }
    XTestFakeKeyEvent(grabber.display, code, False, 0);
    XFlush(grabber.display);
    return taken;
}

// The process's window, waited for a while: a program just started may not
// have shown it yet.
static Window wait_for_window(Display* display, int64_t pid)
{
    for (int32_t tries = 0; tries < 500; ++tries) {
        Window window = find_window(display, pid);
        if (window)
            return window;
        sleep_ms(10);
    }
    return 0;
}

static Window focused_window(Display* display, int64_t pid)
{
    Window window = wait_for_window(display, pid);
    if (!window) {
        std::fprintf(stderr, "keytime: no window of process %lld\n", static_cast<long long>(pid));
        return 0;
    }
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    sleep_ms(200);
    return window;
}

static int run_keys(Display* display, int64_t pid, int32_t count, char** names, int32_t name_count)
{
    Grabber grabber;
    Window window = focused_window(display, pid);
    if (!window || !open_grabber(grabber, display, window))
        return 1;
    std::vector<double> samples;
    int32_t missed = 0;
    for (int32_t i = 0; i < count; ++i) {
        KeyCode code = XKeysymToKeycode(display, XStringToKeysym(names[i % name_count]));
        double taken = time_key(grabber, code);
        if (taken < 0)
            ++missed;
        else
            samples.push_back(taken);
        sleep_ms(20 + (i * 37) % 60);  // keys at uneven moments, as a player's are
    }
    if (samples.empty())
        return 1;
    std::printf("keys %zu missed %d median_ms %.2f worst_ms %.2f\n", samples.size(), missed,
                median_of(samples), *std::max_element(samples.begin(), samples.end()));
    return missed ? 1 : 0;
}

static int run_watch(Display* display, int64_t pid, double seconds)
{
    Grabber grabber;
    Window window = wait_for_window(display, pid);
    if (!window || !open_grabber(grabber, display, window))
        return 1;
    std::vector<char> last = grab_copy(grabber);
    double start = now_ms();
    while (now_ms() - start < seconds * 1e3) {
        if (grab(grabber) && differs(grabber, last)) {
            std::printf("%.3f\n", now_ms() - start);
            last.assign(grabber.image->data, grabber.image->data + grabber.bytes);
        }
        sleep_ms(0.2);
    }
    return 0;
}

static int run_motion(Display* display, int64_t pid, double seconds, double hz)
{
    Window window = wait_for_window(display, pid);
    if (!window || hz <= 0)
        return 1;
    double start = now_ms();
    int64_t sent = move_pointer_over(display, window, seconds, hz);
    std::printf("motion %lld events in %.3f s\n", static_cast<long long>(sent),
                (now_ms() - start) / 1e3);
    return 0;
}

static int run_burst(Display* display, int64_t pid, int32_t count, double gap_ms, const char* name)
{
    Window window = focused_window(display, pid);
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
    if (!window || !code)
        return 1;
    double start = now_ms();
    press_key_burst(display, code, count, gap_ms);
    std::printf("burst %d keys in %.3f s\n", count, (now_ms() - start) / 1e3);
    return 0;
}

// The program's window, told by the server as it is mapped: no polling
// that would hold up the server the program is starting on.
static Window wait_for_map(Display* display, pid_t pid, double start)
{
    while (now_ms() - start < START_TIMEOUT_MS) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && window_pid(display, event.xmap.window) == pid)
                return event.xmap.window;
        }
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
    }
    return 0;
}

// Whether the pixel at the middle of the window is lit: the X server's root
// is black (Xvfb -br), and every shade of the picture is not. One pixel a
// look keeps the looks light for the server.
static bool middle_lit(Display* display, Window window, int32_t width, int32_t height)
{
    x_error = false;
    XImage* image = XGetImage(display, window, width / 2, height / 2, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool lit = !x_error && XGetPixel(image, 0, 0) != 0;
    XDestroyImage(image);
    return lit;
}

// Ends the program: SIGTERM, and SIGKILL for one that has not ended a
// second later (a peer that asks before it quits, or waits on in its own program).
static void end_program(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int32_t look = 0; look < 100; ++look) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        sleep_ms(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// ms from start to the window's map and to its first frame.
static int run_start(Display* display, char** argv)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    pid_t pid = -1;
    double start = now_ms();
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "keytime: cannot start %s\n", argv[0]);
        return 1;
    }
    double shown = -1;
    Window window = wait_for_map(display, pid, start);
    double mapped = now_ms() - start;
    XWindowAttributes attributes;
    bool looking = window && XGetWindowAttributes(display, window, &attributes);
    while (looking && shown < 0 && now_ms() - start < START_TIMEOUT_MS) {
        if (middle_lit(display, window, attributes.width, attributes.height))
            shown = now_ms() - start;
        else
            sleep_ms(POLL_GAP_MS);
    }
    end_program(pid);
    if (shown < 0)
        return 1;
    std::printf("first_frame_ms %.2f map_ms %.2f\n", shown, mapped);
    return 0;
}

static int usage()
{
    std::fprintf(stderr,
                 "usage: keytime keys PID COUNT KEYSYM... | watch PID SECONDS | start PROGRAM [ARG...]"
                 " | motion PID SECONDS HZ | burst PID COUNT GAP_MS KEYSYM\n");
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "keytime: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(note_x_error);
    std::string_view mode = argv[1];
    if (mode == "keys" && argc >= 5)
        return run_keys(display, std::atoll(argv[2]), std::atoi(argv[3]), argv + 4, argc - 4);
    if (mode == "watch" && argc == 4)
        return run_watch(display, std::atoll(argv[2]), std::atof(argv[3]));
    if (mode == "start")
        return run_start(display, argv + 2);
    if (mode == "motion" && argc == 5)
        return run_motion(display, std::atoll(argv[2]), std::atof(argv[3]), std::atof(argv[4]));
    if (mode == "burst" && argc == 6)
        return run_burst(display, std::atoll(argv[2]), std::atoi(argv[3]), std::atof(argv[4]), argv[5]);
    return usage();
}
