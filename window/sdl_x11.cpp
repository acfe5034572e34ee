// The X11 look-ups of the desktop window, kept here so that Xlib's macros meet no other code.
#include "window/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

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

}  // namespace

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
