// What the desktop window learns from the X server itself, where SDL does not tell: whether a
// window manager runs there to carry out a request for the full screen.
#pragma once

struct SDL_Window;

namespace velmarin {

// True when the window is on an X display with no window manager: none has named itself on the
// root window (_NET_SUPPORTING_WM_CHECK), as every current one does. False for other drivers.
bool x11_without_window_manager(SDL_Window* window);

}  // namespace velmarin
