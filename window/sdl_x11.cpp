// The X11 look-ups of the desktop window, kept here so that Xlib's macros meet no other code.
#include "window/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace velmarin {
namespace {

// A window manager's check window may be gone while the root still names it: an error then
// only means "none".
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// The window named by the check property on `window`, or None.
Window checked_window(Display* display, Window window, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
        named = *reinterpret_cast<const Window*>(data);
    }
    if (data != nullptr) XFree(data);
    return named;
}

// Xlib reports a lost connection here, then calls the exit handler below, which would end the
// process: the program says so itself once it has unwound.
int quiet_io_error(Display*) {
    return 0;
}

void mark_connection_lost(Display*, void* ending) {
    static_cast<X11Ending*>(ending)->connection_lost = true;
}

// A window that another client destroyed draws into nothing until the program has unwound: the
// errors that says are passed over. Any other error is reported, and the program goes on, as an
// error of the protocol leaves the connection sound.
int pass_over_destroyed_window(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)
        return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "velmarin: X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

Display* x11_display(SDL_Window* window, Window* x_window = nullptr) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
    if (x_window != nullptr) *x_window = info.info.x11.window;
    return info.info.x11.display;
}

}  // namespace

void watch_x11_connection(SDL_Window* window, X11Ending& ending) {
    Display* const display = x11_display(window);
    if (display == nullptr) return;
    XSetIOErrorHandler(quiet_io_error);
    XSetIOErrorExitHandler(display, mark_connection_lost, &ending);
    XSetErrorHandler(pass_over_destroyed_window);
}

bool x11_window_destroyed(SDL_Window* window, const void* sdl_syswm_msg) {
    const auto* const msg = static_cast<const SDL_SysWMmsg*>(sdl_syswm_msg);
    if (msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return false;
    Window ours = None;
    if (x11_display(window, &ours) == nullptr) return false;
    const XEvent& event = msg->msg.x11.event;
    return event.type == DestroyNotify && event.xdestroywindow.window == ours;
}

bool x11_without_window_manager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    Display* const display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    const Window named = checked_window(display, attributes.root, check);
    if (named == None) return true;
    // A running manager's check window names itself; a stale one is gone.
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignore_x_error);
    const bool alive = checked_window(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return !alive;
}

}  // namespace velmarin
