// The window's picture: the display model composed onto the renderer's output, ready to be
// presented, by one of two paths. Through textures kept at the output's size on a renderer that
// has render targets; with SDL's software renderer straight onto the window's own surface.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/display_model.h"

namespace velmarin {

// The textures the picture is made in, and what the window shows.
struct SdlCompositor {
    // One half of a blink, with the cursor or without (the first serves whenever none blinks,
    // and for both halves in turn on the window's surface): the model's picture in two textures,
    // each redone only when what it comes from changed.
    struct BlinkHalf {
        std::uint64_t rendered_changes = 0;  // the model's change count the source shows
        bool rendered_with_cursor = true;
        SDL_Texture* source = nullptr;  // the picture at the mode's own size
        SDL_Texture* fitted = nullptr;  // the picture at the output's size
        int source_w = 0;
        int source_h = 0;
        int fitted_w = 0;
        int fitted_h = 0;
        bool fitted_stale = true;
    };
    // With SDL's software renderer the picture is drawn straight onto the window's surface, which
    // keeps it; the blink redraws only the part around the cursor, kept of each half.
    struct OnWindow {
        bool drawn = false;         // false also once what the window shows is lost (exposed, reset)
        std::uint64_t changes = 0;  // the model's change count the window shows
        int w = 0;
        int h = 0;
        bool with_cursor = true;
        std::array<bool, 2> kept{};  // the blink part of each half holds `changes` at this size
    };

    SDL_Renderer* renderer = nullptr;
    bool on_surface = false;  // the second path: the software renderer on the window's surface
    std::array<BlinkHalf, 2> halves{};
    SDL_Texture* prescaled = nullptr;  // a half's source enlarged by whole numbers, on its way
    int prescaled_w = 0;
    int prescaled_h = 0;
    Uint32 prescaled_format = SDL_PIXELFORMAT_ARGB8888;  // on the surface, the window's format
    OnWindow on_window{};
    std::array<SDL_Texture*, 2> blink_parts{};  // with the cursor, without
    SDL_Rect blink_rect{};
};

// Draws the picture of one half of the blink onto the renderer's output.
void compose(SdlCompositor& c, const DisplayModel& model, bool with_cursor);
// The output changed size, or the render targets were reset: every fitted picture is redone.
void mark_fitted_stale(SdlCompositor& c);
// The renderer lost its textures (a device reset), or is about to go: they are let go of.
void drop_textures(SdlCompositor& c);
// What the window shows was lost (exposed, resized): on its own surface it is drawn again whole.
inline void window_picture_lost(SdlCompositor& c) {
    c.on_window.drawn = false;
}

}  // namespace velmarin
