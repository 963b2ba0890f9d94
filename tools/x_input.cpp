#include "x_input.h"

#include <X11/extensions/XTest.h>
#include <ctime>

double now_ms()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Sleeps until the given moment of the monotonic clock, so a steady rate
// does not drift by the time each send takes.
static void sleep_until_ms(double at)
{
    long long ns = static_cast<long long>(at * 1e6);
    timespec until = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

int64_t move_pointer_over(Display* display, Window window, double seconds, double hz)
{
    XWindowAttributes attributes;
    if (hz <= 0 || !XGetWindowAttributes(display, window, &attributes))
        return 0;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    double start = now_ms();
    int64_t sent = 0;
    for (; now_ms() - start < seconds * 1e3; ++sent) {
        int32_t step = static_cast<int32_t>(sent % 200);
        int32_t across = step < 100 ? step : 200 - step;
        XTestFakeMotionEvent(display, DefaultScreen(display),
                             x + 10 + across * (attributes.width - 20) / 100,
                             y + attributes.height / 2 + static_cast<int32_t>(sent % 7), 0);
        XFlush(display);
        sleep_until_ms(start + static_cast<double>(sent + 1) * 1e3 / hz);
    }
    XSync(display, False);
    return sent;
}

void press_key_burst(Display* display, KeyCode code, int32_t count, double gap_ms)
{
    double start = now_ms();
    for (int32_t i = 0; i < count; ++i) {
        XTestFakeKeyEvent(display, code, True, 0);
        XTestFakeKeyEvent(display, code, False, 0);
        XFlush(display);
        sleep_until_ms(start + (i + 1) * gap_ms);
    }
    XSync(display, False);
}
