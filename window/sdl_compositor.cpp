// The window's compositor: each half of the blink rendered from the model only when it changed,
// enlarged by whole numbers and fitted smoothly into the output, and on the window's own surface
// the blink redrawn only around the cursor.
#include "window/sdl_compositor.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/picture_fit.h"
#include "platform/presentation.h"

namespace velmarin {
namespace {

// Brings one half of the blink up to date with the model: renders and uploads the picture only
// when something was drawn since (or the texture is gone). The texture keeps the picture.
void prepare(SdlCompositor& c, SdlCompositor::BlinkHalf& half, const DisplayModel& model, bool with_cursor) {
    if (half.rendered_changes == model.changes() && half.rendered_with_cursor == with_cursor &&
        half.source != nullptr) {
        return;
    }
    const RgbImage picture = with_cursor ? model.render() : model.render_without_cursor();
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() <
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3) {
        return;
    }
    if (half.source == nullptr || half.source_w != picture.width || half.source_h != picture.height) {
        if (half.source != nullptr) SDL_DestroyTexture(half.source);
        half.source = SDL_CreateTexture(c.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                        picture.width, picture.height);
        if (half.source == nullptr) return;
        half.source_w = picture.width;
        half.source_h = picture.height;
    }
    SDL_UpdateTexture(half.source, nullptr, picture.rgb.data(), picture.width * 3);
    half.rendered_changes = model.changes();
    half.rendered_with_cursor = with_cursor;
    half.fitted_stale = true;
}

SDL_Rect sdl_rect(const PictureRect& r) {
    return {r.x, r.y, r.w, r.h};
}

// The half's source enlarged by whole numbers in each direction, without blur, into prescaled,
// on its way to the area; the render target is the window again afterwards.
bool prescale(SdlCompositor& c, const SdlCompositor::BlinkHalf& half, const PictureRect& area) {
    const int scaled_w = half.source_w * std::max(1, area.w / half.source_w);
    const int scaled_h = half.source_h * std::max(1, area.h / half.source_h);
    if (c.prescaled == nullptr || c.prescaled_w != scaled_w || c.prescaled_h != scaled_h) {
        if (c.prescaled != nullptr) SDL_DestroyTexture(c.prescaled);
        c.prescaled =
            SDL_CreateTexture(c.renderer, c.prescaled_format, SDL_TEXTUREACCESS_TARGET, scaled_w, scaled_h);
        c.prescaled_w = scaled_w;
        c.prescaled_h = scaled_h;
        if (c.prescaled == nullptr) return false;
        SDL_SetTextureScaleMode(c.prescaled, SDL_ScaleModeLinear);
    }
    SDL_SetTextureScaleMode(half.source, SDL_ScaleModeNearest);
    const bool drawn = SDL_SetRenderTarget(c.renderer, c.prescaled) == 0 &&
                       SDL_RenderCopy(c.renderer, half.source, nullptr, nullptr) == 0;
    SDL_SetRenderTarget(c.renderer, nullptr);
    return drawn;
}

// Makes the half's picture at the output's size, letterbox included: the source enlarged by
// whole numbers in each direction without blur, then fitted smoothly into its area. With the
// height a whole multiple the rows stay sharp and even. Presenting is then one plain copy, which
// keeps a blinking cursor cheap. False where render targets fail.
bool fit(SdlCompositor& c, SdlCompositor::BlinkHalf& half, int out_w, int out_h) {
    const PictureRect area = fit_picture(out_w, out_h, half.source_h);
    if (area.w <= 0 || SDL_RenderTargetSupported(c.renderer) != SDL_TRUE) return false;
    if (half.fitted == nullptr || half.fitted_w != out_w || half.fitted_h != out_h) {
        if (half.fitted != nullptr) SDL_DestroyTexture(half.fitted);
        half.fitted =
            SDL_CreateTexture(c.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out_w, out_h);
        half.fitted_w = out_w;
        half.fitted_h = out_h;
        half.fitted_stale = true;
        if (half.fitted == nullptr) return false;
        SDL_SetTextureScaleMode(half.fitted, SDL_ScaleModeNearest);
    }
    if (!half.fitted_stale) return true;

    const SDL_Rect dest = sdl_rect(area);
    bool drawn = prescale(c, half, area) && SDL_SetRenderTarget(c.renderer, half.fitted) == 0;
    if (drawn) {
        SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
        drawn =
            SDL_RenderClear(c.renderer) == 0 && SDL_RenderCopy(c.renderer, c.prescaled, nullptr, &dest) == 0;
    }
    SDL_SetRenderTarget(c.renderer, nullptr);
    half.fitted_stale = !drawn;
    return drawn;
}

bool fit_onto_window(SdlCompositor& c, const DisplayModel& model, bool with_cursor, int out_w, int out_h) {
    SdlCompositor::BlinkHalf& half = c.halves[0];  // one source serves both halves in turn
    prepare(c, half, model, with_cursor);
    SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(c.renderer);
    if (half.source == nullptr) return false;
    const PictureRect area = fit_picture(out_w, out_h, half.source_h);
    const SDL_Rect dest = sdl_rect(area);
    return area.w > 0 && prescale(c, half, area) &&
           SDL_RenderCopy(c.renderer, c.prescaled, nullptr, &dest) == 0;
}

// The part of the window that a blink changes: the cursor's text cell, widened by the reach of
// the smooth scaling (a pixel of the whole-number enlargement, and a pixel for rounding).
bool find_blink_rect(SdlCompositor& c, const DisplayModel& model, int out_w, int out_h) {
    const PictureRect area = fit_picture(out_w, out_h, screen_height_px);
    if (area.w <= 0) return false;
    const int margin_x = 2 + (area.w + screen_width_px - 1) / screen_width_px;
    const int margin_y = 2 + (area.h + screen_height_px - 1) / screen_height_px;
    const long long cell_x = static_cast<long long>(model.cursor_col() - 1) * cell_width_px;
    const long long cell_y = static_cast<long long>(model.cursor_row() - 1) * cell_height_px;
    const long long x0 = area.x + cell_x * area.w / screen_width_px - margin_x;
    const long long y0 = area.y + cell_y * area.h / screen_height_px - margin_y;
    const long long x1 =
        area.x + ((cell_x + cell_width_px) * area.w + screen_width_px - 1) / screen_width_px + margin_x;
    const long long y1 =
        area.y + ((cell_y + cell_height_px) * area.h + screen_height_px - 1) / screen_height_px + margin_y;
    const int left = static_cast<int>(std::max(0LL, x0));
    const int top = static_cast<int>(std::max(0LL, y0));
    const int right = static_cast<int>(std::min<long long>(out_w, x1));
    const int bottom = static_cast<int>(std::min<long long>(out_h, y1));
    if (right <= left || bottom <= top) return false;
    c.blink_rect = {left, top, right - left, bottom - top};
    return true;
}

// Copies the blink's part of the window, as just drawn, for the half with or without the cursor.
bool keep_blink_part(SdlCompositor& c, bool with_cursor) {
    SDL_Texture*& part = c.blink_parts[with_cursor ? 0 : 1];
    const SDL_Rect& rect = c.blink_rect;
    int part_w = 0;
    int part_h = 0;
    if (part != nullptr) SDL_QueryTexture(part, nullptr, nullptr, &part_w, &part_h);
    if (part == nullptr || part_w != rect.w || part_h != rect.h) {
        if (part != nullptr) SDL_DestroyTexture(part);
        part = SDL_CreateTexture(c.renderer, c.prescaled_format, SDL_TEXTUREACCESS_STREAMING, rect.w, rect.h);
        if (part == nullptr) return false;
        SDL_SetTextureBlendMode(part, SDL_BLENDMODE_NONE);
    }
    const int pitch = rect.w * SDL_BYTESPERPIXEL(c.prescaled_format);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rect.h));
    return SDL_RenderReadPixels(c.renderer, &rect, c.prescaled_format, pixels.data(), pitch) == 0 &&
           SDL_UpdateTexture(part, nullptr, pixels.data(), pitch) == 0;
}

// SDL's software renderer draws on the window's own surface, which keeps what was drawn on it:
// the picture is fitted straight onto it, and no picture is kept at the window's size. Where the
// cursor blinks, the part around the cursor is kept of each half of the blink once that half has
// been fitted, so that later blinks redraw only that part.
void compose_on_window(SdlCompositor& c, const DisplayModel& model, bool with_cursor) {
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(c.renderer, &out_w, &out_h);
    SdlCompositor::OnWindow& shown = c.on_window;
    const std::size_t half = with_cursor ? 0 : 1;
    const bool same = shown.drawn && shown.changes == model.changes() && shown.w == out_w && shown.h == out_h;
    if (same && shown.with_cursor == with_cursor) return;
    if (same && shown.kept[half]) {
        SDL_RenderCopy(c.renderer, c.blink_parts[half], nullptr, &c.blink_rect);
        shown.with_cursor = with_cursor;
        return;
    }
    const std::array<bool, 2> kept = same ? shown.kept : std::array<bool, 2>{};
    const bool drawn = fit_onto_window(c, model, with_cursor, out_w, out_h);
    shown = {drawn, model.changes(), out_w, out_h, with_cursor, kept};
    if (shown.drawn && Presentation::cursor_blinks(model) && find_blink_rect(c, model, out_w, out_h)) {
        shown.kept[half] = keep_blink_part(c, with_cursor);
    }
}

}  // namespace

void compose(SdlCompositor& c, const DisplayModel& model, bool with_cursor) {
    if (c.on_surface) {
        compose_on_window(c, model, with_cursor);
        return;
    }
    SdlCompositor::BlinkHalf& half = c.halves[with_cursor ? 0 : 1];
    prepare(c, half, model, with_cursor);
    int out_w = 0;
    int out_h = 0;
    SDL_GetRendererOutputSize(c.renderer, &out_w, &out_h);
    if (half.source != nullptr && fit(c, half, out_w, out_h)) {
        SDL_RenderCopy(c.renderer, half.fitted, nullptr, nullptr);
        return;
    }
    // Without render targets the source is fitted smoothly all the way: softer, still even.
    SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(c.renderer);
    const PictureRect area = fit_picture(out_w, out_h, half.source_h);
    if (half.source == nullptr || area.w <= 0) return;
    SDL_SetTextureScaleMode(half.source, SDL_ScaleModeLinear);
    const SDL_Rect dest = sdl_rect(area);
    SDL_RenderCopy(c.renderer, half.source, nullptr, &dest);
}

void mark_fitted_stale(SdlCompositor& c) {
    for (SdlCompositor::BlinkHalf& half : c.halves) half.fitted_stale = true;
    c.on_window = {};
}

void drop_textures(SdlCompositor& c) {
    for (SdlCompositor::BlinkHalf& half : c.halves) {
        if (half.source != nullptr) SDL_DestroyTexture(half.source);
        if (half.fitted != nullptr) SDL_DestroyTexture(half.fitted);
        half.source = nullptr;
        half.fitted = nullptr;
        half.source_w = half.source_h = half.fitted_w = half.fitted_h = 0;
        half.fitted_stale = true;
    }
    if (c.prescaled != nullptr) SDL_DestroyTexture(c.prescaled);
    c.prescaled = nullptr;
    c.prescaled_w = c.prescaled_h = 0;
    for (SDL_Texture*& part : c.blink_parts) {
        if (part != nullptr) SDL_DestroyTexture(part);
        part = nullptr;
    }
    c.on_window = {};
}

}  // namespace velmarin
