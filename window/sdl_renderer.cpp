// The window's renderer: the graphics card's where OpenGL really runs on one, else SDL's software
// renderer on the window's own surface.
#include "window/sdl_renderer.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace velmarin {
namespace {

// OpenGL carried out by the processor (a virtual machine, a display without a graphics card):
// every frame then costs milliseconds of work spread over many threads.
bool renders_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !std::string_view(info.name).starts_with("opengl")) {
        return false;
    }
    // The renderer's context is the current one right after it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int gl_renderer = 0x1F01;  // GL_RENDERER
    const unsigned char* const name = get_string != nullptr ? get_string(gl_renderer) : nullptr;
    if (name == nullptr) return false;
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (const std::string_view word : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (text.find(word) != std::string_view::npos) return true;
    }
    return false;
}

// Whether a graphics card is there for OpenGL to draw with: Mesa's drivers reach one through a
// DRM device, NVIDIA's through its own. Without one OpenGL is carried out by the processor, and
// merely loading it (a compiler, dozens of threads) costs more than the program's whole start.
bool graphics_card_present() {
#if defined(__linux__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if ((name.starts_with("renderD") || name.starts_with("card")) &&
            access(entry.path().c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return access("/dev/nvidiactl", R_OK | W_OK) == 0;
#else
    return true;
#endif
}

}  // namespace

WindowRenderer create_renderer(SDL_Window* window) {
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer* renderer = nullptr;
    if (chosen || graphics_card_present()) {
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer != nullptr && !chosen && renders_in_software(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (renderer == nullptr) {
        // The window's own surface, not one made through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    WindowRenderer chosen_renderer{renderer};
    if (SDL_RendererInfo info{}; renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                                 std::string_view(info.name) == "software") {
        // Drawn in the window's own format, the fitting is one plain smooth scaling.
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(format)) {
            chosen_renderer.on_surface = true;
            chosen_renderer.surface_format = format;
        }
    }
    return chosen_renderer;
}

}  // namespace velmarin
