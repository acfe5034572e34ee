// What the desktop window learns from the X server itself, where SDL does not tell: whether a
// window manager runs there to carry out a request for the full screen.
#pragma once

struct SDL_Window;

namespace velmarin {

// What ends the window from outside the program on X: the connection to the server lost (the
// server gone, or the client killed by another), or the window destroyed by another client.
struct X11Ending {
    bool connection_lost = false;
    bool window_destroyed = false;
};

// Watches the window's X connection, where the window is on one: a lost connection marks
// `ending` instead of Xlib ending the process, and errors about the window once it is destroyed
// are passed over, so that the program can unwind, write what it must and end by itself.
// `ending` must outlive the connection. Does nothing on other drivers.
void watch_x11_connection(SDL_Window* window, X11Ending& ending);

// Whether an SDL system event says the window was destroyed; enable SDL_SYSWMEVENT to get them.
bool x11_window_destroyed(SDL_Window* window, const void* sdl_syswm_msg);

// True when the window is on an X display with no window manager: none has named itself on the
// root window (_NET_SUPPORTING_WM_CHECK), as every current one does. False for other drivers.
bool x11_without_window_manager(SDL_Window* window);

}  // namespace velmarin
