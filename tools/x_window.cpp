#include "x_window.h"

#include <X11/Xatom.h>

int64_t window_pid(Display* display, Window window)
{
    Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    int64_t pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1)
        pid = static_cast<int64_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// Window managers put each top-level window in a frame of their own: the
// search goes a few levels down from the root.
static Window find_below(Display* display, Window top, int64_t pid, int32_t levels)
{
    Window root, parent, found = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (levels == 0 || !XQueryTree(display, top, &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (window_pid(display, children[i]) == pid &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        else
            found = find_below(display, children[i], pid, levels - 1);
    }
    if (children)
        XFree(children);
    return found;
}

Window find_window(Display* display, int64_t pid)
{
    return find_below(display, DefaultRootWindow(display), pid, 3);
}
