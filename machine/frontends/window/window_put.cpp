// A changed band of the window's surface put to the X server without waiting
// for it. SDL's own put waits for the server's reply after each one (so that
// it may share the pixels with the server): a wake-up of the program for
// every change shown. Xlib's plain put copies the pixels into the request,
// so the surface is free at once and nothing need be waited for.
#include "window.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(WINDOW_HAS_XLIB)
#include <X11/Xutil.h>

static Display* display = nullptr;  // SDL's connection, used from SDL's thread only
static Window target = 0;
static GC context = nullptr;
static XImage* image = nullptr;  // over the surface's own pixels, never freeing them

static void forget_image()
{
    if (!image)
        return;
    image->data = nullptr;
    XDestroyImage(image);
    image = nullptr;
}

// An image over the surface, where its pixels are the visual's own: four
// bytes of the window's depth; any other surface keeps SDL's put.
void window_put_attach(SDL_Window* window, SDL_Surface* surface)
{
    forget_image();
    SDL_SysWMinfo info;
    if (!surface || surface->format->BytesPerPixel != 4 || !window_x11_info(window, info))
        return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) ||
        attributes.depth != 24 || attributes.visual->c_class != TrueColor ||
        surface->format->Rmask != attributes.visual->red_mask ||
        surface->format->Gmask != attributes.visual->green_mask ||
        surface->format->Bmask != attributes.visual->blue_mask)
        return;
    if (display != info.info.x11.display || target != info.info.x11.window) {
        if (context)
            XFreeGC(display, context);
        display = info.info.x11.display;
        target = info.info.x11.window;
        context = XCreateGC(display, target, 0, nullptr);
    }
    image = XCreateImage(display, attributes.visual, 24, ZPixmap, 0, static_cast<char*>(surface->pixels),
                         static_cast<unsigned>(surface->w), static_cast<unsigned>(surface->h), 32,
                         surface->pitch);
}

bool window_put_rect(const SDL_Rect& rect)
{
    if (!image)
        return false;
    XPutImage(display, target, context, image, rect.x, rect.y, rect.x, rect.y,
              static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
    XFlush(display);
    return true;
}
#else
void window_put_attach(SDL_Window* window, SDL_Surface* surface)
{
    (void)window;
    (void)surface;
}

bool window_put_rect(const SDL_Rect& rect)
{
    (void)rect;
    return false;
}
#endif
