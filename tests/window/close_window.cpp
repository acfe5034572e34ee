// velmarin_close_window [--destroy] WINDOW: asks an X window to close, as a window manager's close
// button does (the WM_DELETE_WINDOW protocol), for the real-window test, whose Xvfb runs no
// manager; with --destroy, destroys it outright, as another client may.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool destroy = argc == 3 && std::strcmp(argv[1], "--destroy") == 0;
    if (argc != 2 && !destroy) {
        std::fputs("usage: velmarin_close_window [--destroy] WINDOW-ID\n", stderr);
        return 2;
    }
    const char* const id = argv[argc - 1];
    char* end = nullptr;
    const unsigned long window = std::strtoul(id, &end, 0);
    if (end == id || *end != '\0' || window == 0) {
        std::fprintf(stderr, "velmarin_close_window: not a window id: %s\n", id);
        return 2;
    }
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("velmarin_close_window: cannot open the display\n", stderr);
        return 1;
    }
    Status sent = 1;
    if (destroy) {
        XDestroyWindow(display, window);
    } else {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(display, window, False, NoEventMask, &event);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 1;
}
