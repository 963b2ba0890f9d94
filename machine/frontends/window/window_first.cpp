// The first picture with plain Xlib, before SDL and its libraries are loaded:
// the window made as SDL makes its own (centred on the first display, the
// scale that fits its usable part, the same properties for the window
// manager), mapped, and the screen put in it at its first expose. SDL then
// takes the window over (SDL_CreateWindowFrom); this connection stays open,
// as the window is its, and passes on what only the window's maker is sent
// (the window manager's messages, SDL's own wake-up).
#include "window_first.h"
#include "machine.h"
#include "window_draw.h"

#ifdef WINDOW_HAS_XLIB
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

const int EXPOSE_WAIT_MS = 2000;  // a window manager slower than this: SDL draws it
// Not the buttons: one client alone may take them, and SDL must. The
// pointer's coming in tells SDL where it is (its motion is never sent).
const long FIRST_EVENTS = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                          FocusChangeMask | EnterWindowMask | LeaveWindowMask;

struct Rect {
    int x, y, width, height;
};

enum FirstAtom {
    NET_WM_PID,
    NET_WM_NAME,
    UTF8_STRING,
    NET_WM_WINDOW_TYPE,
    NET_WM_WINDOW_TYPE_NORMAL,
    NET_WM_BYPASS_COMPOSITOR,
    WM_PROTOCOLS,
    WM_DELETE_WINDOW,
    WM_TAKE_FOCUS,
    NET_WM_PING,
    NET_WORKAREA,
    NET_FRAME_EXTENTS,
    ATOM_COUNT
};
static const char* ATOM_NAMES[ATOM_COUNT] = {"_NET_WM_PID",
                                             "_NET_WM_NAME",
                                             "UTF8_STRING",
                                             "_NET_WM_WINDOW_TYPE",
                                             "_NET_WM_WINDOW_TYPE_NORMAL",
                                             "_NET_WM_BYPASS_COMPOSITOR",
                                             "WM_PROTOCOLS",
                                             "WM_DELETE_WINDOW",
                                             "WM_TAKE_FOCUS",
                                             "_NET_WM_PING",
                                             "_NET_WORKAREA",
                                             "_NET_FRAME_EXTENTS"};

static Display* display = nullptr;
static Window window = 0;
static Atom atoms[ATOM_COUNT];
static bool keys_held = false;

static bool named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// SDL would choose its X11 driver, the only one drawn for here.
static bool x11_chosen()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return named("DISPLAY") && !named("WAYLAND_DISPLAY") &&
           (!driver || !*driver || !std::strcmp(driver, "x11"));
}

// Pixels as SDL's window surface holds them on a 24-bit true-colour screen: 0xRRGGBB in 32 bits.
static bool usual_visual(Display* on)
{
    int screen = DefaultScreen(on);
    Visual* visual = DefaultVisual(on, screen);
    if (DefaultDepth(on, screen) != 24 || visual->c_class != TrueColor || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(on, &count);
    bool words = false;
    for (int index = 0; index < count; ++index)
        if (formats[index].depth == 24)
            words = formats[index].bits_per_pixel == 32;
    XFree(formats);
    return words;
}

static bool crtc_rect(XRRScreenResources* resources, RROutput output, Rect& rect)
{
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
    bool found = false;
    if (info && info->connection == RR_Connected && info->crtc) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc);
        if (crtc && crtc->mode) {
            rect = {crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height)};
            found = true;
        }
        XRRFreeCrtcInfo(crtc);
    }
    XRRFreeOutputInfo(info);
    return found;
}

// SDL's first display: the primary output, else the first connected one,
// else the whole screen.
static Rect first_display()
{
    int screen = DefaultScreen(display);
    Rect rect = {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base) ||
        !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 3))
        return rect;
    Window root = RootWindow(display, screen);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources)
        return rect;
    RROutput primary = XRRGetOutputPrimary(display, root);
    bool found = primary && crtc_rect(resources, primary, rect);
    for (int index = 0; !found && index < resources->noutput; ++index)
        found = crtc_rect(resources, resources->outputs[index], rect);
    XRRFreeScreenResources(resources);
    return rect;
}

// The display less the desktop's panels, as the window manager says.
static Rect usable_part(Rect bounds)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), atoms[NET_WORKAREA], 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
        data && count >= 4 && format == 32) {
        const long* area = reinterpret_cast<const long*>(data);
        int x0 = std::max(bounds.x, static_cast<int>(area[0]));
        int y0 = std::max(bounds.y, static_cast<int>(area[1]));
        int x1 = std::min(bounds.x + bounds.width, static_cast<int>(area[0] + area[2]));
        int y1 = std::min(bounds.y + bounds.height, static_cast<int>(area[1] + area[3]));
        bounds = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    if (data)
        XFree(data);
    return bounds;
}

// The name SDL gives the window's class.
static const char* class_name()
{
    const char* given = std::getenv("SDL_VIDEO_X11_WMCLASS");
    if (given && *given)
        return given;
    given = std::getenv("SDL_APP_NAME");
    return given && *given ? given : program_invocation_short_name;
}

static void set_property(Atom name, Atom type, int format, const void* data, int count)
{
    XChangeProperty(display, window, name, type, format, PropModeReplace,
                    static_cast<const unsigned char*>(data), count);
}

// What SDL tells the window manager of a window it makes: size hints (its
// place, the least size), input, class, title, process, type, protocols.
static void set_properties(const Rect& place)
{
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | PMinSize;
    size->x = place.x;
    size->y = place.y;
    size->min_width = SCREEN_WIDTH;
    size->min_height = SCREEN_HEIGHT;
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint;
    hints->input = True;
    XClassHint* type = XAllocClassHint();
    char* name = const_cast<char*>(class_name());
    type->res_name = name;
    type->res_class = name;
    XSetWMProperties(display, window, nullptr, nullptr, nullptr, 0, size, hints, type);
    XFree(size);
    XFree(hints);
    XFree(type);
    const char* title = program_invocation_short_name;
    XStoreName(display, window, title);
    set_property(atoms[NET_WM_NAME], atoms[UTF8_STRING], 8, title, static_cast<int>(std::strlen(title)));
    long pid = static_cast<long>(getpid());
    set_property(atoms[NET_WM_PID], XA_CARDINAL, 32, &pid, 1);
    set_property(atoms[NET_WM_WINDOW_TYPE], XA_ATOM, 32, &atoms[NET_WM_WINDOW_TYPE_NORMAL], 1);
    long bypass = 1;
    set_property(atoms[NET_WM_BYPASS_COMPOSITOR], XA_CARDINAL, 32, &bypass, 1);
    Atom protocols[3] = {atoms[WM_DELETE_WINDOW], atoms[WM_TAKE_FOCUS], atoms[NET_WM_PING]};
    XSetWMProtocols(display, window, protocols, 3);
}

static Window make_window(const Rect& place)
{
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    XSetWindowAttributes attributes = {};
    attributes.background_pixmap = None;  // nothing drawn by the server before the picture
    attributes.border_pixel = 0;
    attributes.colormap = XCreateColormap(display, root, DefaultVisual(display, screen), AllocNone);
    attributes.event_mask = FIRST_EVENTS;
    return XCreateWindow(display, root, place.x, place.y, static_cast<unsigned>(place.width),
                         static_cast<unsigned>(place.height), 0, 24, InputOutput,
                         DefaultVisual(display, screen),
                         CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
}

// Until the first expose, or a while: an event not waited for stays queued, to be sent on.
static bool wait_for_expose()
{
    std::vector<XEvent> kept;
    bool exposed = false;
    XEvent event;
    for (int waited = 0; !exposed && waited < EXPOSE_WAIT_MS;) {
        while (!exposed && XPending(display)) {
            XNextEvent(display, &event);
            if (event.type == Expose)
                exposed = true;
            else
                kept.push_back(event);
        }
        if (exposed)
            break;
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 10);
        waited += 10;
    }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        XPutBackEvent(display, &*it);
    return exposed;
}

// The screen at the scale, black round it when the window is larger.
static void put_picture(const MachineSettings& settings, const Rect& place, int32_t scale)
{
    uint32_t shade_pixel[SCREEN_SHADES];
    for (int32_t shade = 0; shade < SCREEN_SHADES; ++shade) {
        const ShadeColour& colour = settings.window.palette[shade];
        shade_pixel[shade] = static_cast<uint32_t>(colour.red) << 16 |
                             static_cast<uint32_t>(colour.green) << 8 | colour.blue;
    }
    static uint32_t byte_pixels[256][SCREEN_PIXELS_PER_BYTE];
    screen_byte_pixels(shade_pixel, byte_pixels);
    int32_t width = SCREEN_WIDTH * scale;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) *
                                 static_cast<size_t>(SCREEN_HEIGHT * scale));
    const uint8_t* screen = machine_screen();
    for (int32_t y = 0; y < SCREEN_HEIGHT; ++y) {
        uint32_t* line = pixels.data() + static_cast<size_t>(y * scale) * static_cast<size_t>(width);
        window_row_words(line, screen + y * SCREEN_ROW_BYTES, 0, SCREEN_SHOWN_BYTES - 1, byte_pixels,
                         scale);
        for (int32_t copy = 1; copy < scale; ++copy)
            std::memcpy(line + copy * width, line, static_cast<size_t>(width) * sizeof(uint32_t));
    }
    int screen_number = DefaultScreen(display);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen_number), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), static_cast<unsigned>(width),
                                 static_cast<unsigned>(SCREEN_HEIGHT * scale), 32, 0);
    if (!image)
        return;
    // Put whole into a pixmap, then shown in one copy: a put straight into
    // the window comes in bands, and would be seen drawn top to bottom.
    unsigned width_shown = static_cast<unsigned>(place.width),
             height_shown = static_cast<unsigned>(place.height);
    Pixmap picture = XCreatePixmap(display, window, width_shown, height_shown, 24);
    GC gc = XCreateGC(display, picture, 0, nullptr);
    XPutImage(display, picture, gc, image, 0, 0, 0, 0, width_shown, height_shown);
    XCopyArea(display, picture, window, gc, 0, 0, width_shown, height_shown, 0, 0);
    XFreeGC(display, gc);
    XFreePixmap(display, picture);
    image->data = nullptr;  // the vector's
    XDestroyImage(image);
    XFlush(display);
}

void window_first_paint(const MachineSettings& settings, FirstWindow& first)
{
    first = {nullptr, 0};
    if (!settings.window_refused.empty() || !x11_chosen())
        return;
    display = XOpenDisplay(nullptr);
    if (!display)
        return;  // SDL says why
    if (!usual_visual(display) ||
        !XInternAtoms(display, const_cast<char**>(ATOM_NAMES), ATOM_COUNT, False, atoms)) {
        XCloseDisplay(display);
        display = nullptr;
        return;
    }
    Rect bounds = first_display();
    Rect usable = usable_part(bounds);
    int32_t scale = window_scale_fitting(settings.window.scale, usable.width, usable.height);
    Rect place = {0, 0, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale};
    place.x = bounds.x + (bounds.width - place.width) / 2;
    place.y = bounds.y + (bounds.height - place.height) / 2;
    window = make_window(place);
    set_properties(place);
    XMapRaised(display, window);
    XFlush(display);
    if (wait_for_expose())
        put_picture(settings, place, scale);
    first = {display, window};
}

// Keyboard events stop at the server until the window is SDL's, so none
// goes to both connections or to neither.
void window_first_hold_input()
{
    if (!display)
        return;
    keys_held =
        XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeSync, CurrentTime) == GrabSuccess;
}

static long mask_of(int type)
{
    switch (type) {
    case KeyPress:
        return KeyPressMask;
    case KeyRelease:
        return KeyReleaseMask;
    case FocusIn:
    case FocusOut:
        return FocusChangeMask;
    case EnterNotify:
        return EnterWindowMask;
    case LeaveNotify:
        return LeaveWindowMask;
    default:
        return 0;
    }
}

// The window manager's messages and SDL's wake-up go to the window's maker
// alone: sent on to SDL, which reads them as if they were its own.
static void pass_messages_on(Display* on, Window to)
{
    for (;;) {
        XEvent event;
        XNextEvent(on, &event);  // blocks: the thread sleeps until a message comes
        if (event.type == ClientMessage)
            XSendEvent(on, to, False, StructureNotifyMask, &event);
        XFlush(on);
    }
}

// The window's place in root coordinates and its frame, told to SDL as a
// window manager tells them, so SDL moves and resizes it as its own.
static void tell_place()
{
    Window child = 0;
    int x = 0, y = 0;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return;
    XEvent event = {};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.event = window;
    event.xconfigure.window = window;
    event.xconfigure.x = x;
    event.xconfigure.y = y;
    event.xconfigure.width = attributes.width;
    event.xconfigure.height = attributes.height;
    XSendEvent(display, window, False, StructureNotifyMask, &event);
    XEvent extents = {};
    extents.xproperty.type = PropertyNotify;
    extents.xproperty.window = window;
    extents.xproperty.atom = atoms[NET_FRAME_EXTENTS];
    extents.xproperty.state = PropertyNewValue;
    XSendEvent(display, window, False, PropertyChangeMask, &extents);
}

// SDL now reads the window's events: what came here before is sent on in
// its order, then the held keys go to it.
void window_first_hand_on()
{
    if (!display)
        return;
    XSelectInput(display, window, NoEventMask);
    XSync(display, False);
    tell_place();
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        bool grab_focus = (event.type == FocusIn || event.type == FocusOut) &&
                          (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab);
        if (mask_of(event.type) && !grab_focus)
            XSendEvent(display, window, False, mask_of(event.type), &event);
        else if (event.type == ClientMessage)
            XSendEvent(display, window, False, StructureNotifyMask, &event);
    }
    if (keys_held)
        XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    std::thread(pass_messages_on, display, window).detach();
}

#else

void window_first_paint(const MachineSettings&, FirstWindow& first)
{
    first = {nullptr, 0};
}

void window_first_hold_input()
{
}
void window_first_hand_on()
{
}

#endif
