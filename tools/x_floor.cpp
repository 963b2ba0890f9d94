// The floor of the window figures: the least an X program does to show a
// picture of the games' size, with nothing else (no toolkit, no input, no
// extension). It opens the display, makes a 1280 x 480 window, names its
// process, maps it, fills it light at its first expose and waits to be ended.
//   x_floor
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

const unsigned int WIDTH = 1280;
const unsigned int HEIGHT = 480;

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_floor: cannot open the display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, WIDTH, HEIGHT, 0,
                                        BlackPixel(display, screen), BlackPixel(display, screen));
    long pid = static_cast<long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, WhitePixel(display, screen));
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XFillRectangle(display, window, gc, 0, 0, WIDTH, HEIGHT);
            XFlush(display);
        }
    }
}
