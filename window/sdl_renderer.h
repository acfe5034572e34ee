// Which of SDL's renderers draws the window's picture, and whether it draws on the window's own
// surface.
#pragma once

#include <SDL.h>

namespace velmarin {

struct WindowRenderer {
    SDL_Renderer* renderer = nullptr;  // none when no renderer could be made
    // SDL's software renderer on the window's surface, whose format has four bytes a pixel.
    bool on_surface = false;
    Uint32 surface_format = SDL_PIXELFORMAT_ARGB8888;
};

// The graphics card's renderer where there is a card; else, or when OpenGL turns out to run in
// software all the same (a virtual or remote display), SDL's own software renderer straight onto
// the window, which draws a frame for a fraction of the cost and keeps a blinking cursor cheap.
// A renderer the user chose (SDL_RENDER_DRIVER) is taken as it is.
WindowRenderer create_renderer(SDL_Window* window);

}  // namespace velmarin
