// Frames from the pictures of a run's waits: equal pictures merge, a frame is the changed rectangle
// enlarged for print, and delays are whole centiseconds taken from the running time, so that
// rounding never adds up over a long animation.
#include "files/animation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmarin {
namespace {

long long centiseconds(double seconds) {
    return std::llround(seconds * 100);
}

// The picture with its rows stretched to height, each output row from the nearest source row.
ColorPicture with_height(const ColorPicture& picture, int height) {
    if (picture.height == height || picture.height <= 0) return picture;
    ColorPicture out{picture.width, height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(picture.width) * height)};
    const auto width = static_cast<std::size_t>(picture.width);
    for (int y = 0; y < height; ++y) {
        const auto from = picture.colors.begin() +
                          static_cast<std::ptrdiff_t>(source_row(y, picture.height, height) * width);
        std::copy(from, from + static_cast<std::ptrdiff_t>(width),
                  out.colors.begin() + static_cast<std::ptrdiff_t>(y * width));
    }
    return out;
}

struct Bounds {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;  // one past the last changed column
    int y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The smallest rectangle holding every pixel in which the two pictures, of one size, differ.
Bounds changed_bounds(const ColorPicture& before, const ColorPicture& after) {
    Bounds b{after.width, after.height, 0, 0};
    const auto width = static_cast<std::size_t>(after.width);
    for (int y = 0; y < after.height; ++y) {
        const std::uint8_t* p = before.colors.data() + y * width;
        const std::uint8_t* q = after.colors.data() + y * width;
        if (std::equal(p, p + width, q)) continue;
        int first = 0;
        while (p[first] == q[first]) ++first;
        int last = after.width - 1;
        while (p[last] == q[last]) --last;
        b.x0 = std::min(b.x0, first);
        b.x1 = std::max(b.x1, last + 1);
        b.y0 = std::min(b.y0, y);
        b.y1 = y + 1;
    }
    return b;
}

}  // namespace

ColorPicture color_picture(const RgbImage& image) {
    ColorPicture picture{image.width, image.height,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(image.width) * image.height)};
    const std::uint8_t* rgb = image.rgb.data();
    for (std::uint8_t& color : picture.colors) {
        color = static_cast<std::uint8_t>(display_color_of(rgb[0], rgb[1], rgb[2]));
        rgb += 3;
    }
    return picture;
}

Animation::Animation(GifWriter& gif, int screen_width, int screen_height, const PictureScale& scale)
    : gif_(gif), width_(screen_width), height_(screen_height), scale_(scale) {}

void Animation::show(const ColorPicture& picture, double hold_s) {
    ColorPicture fitted = with_height(picture, height_);
    if (has_pending_ && fitted == pending_) {
        shown_until_s_ += hold_s;
        return;
    }
    write_pending(false);
    pending_ = std::move(fitted);
    has_pending_ = true;
    pending_from_s_ = shown_until_s_;
    shown_until_s_ += hold_s;
}

bool Animation::end(const ColorPicture& picture, double hold_s) {
    const bool anything_shown = has_pending_ || canvas_written_;
    if (!anything_shown || with_height(picture, height_) != pending_) show(picture, hold_s);
    write_pending(true);
    const bool finished = gif_.finish();
    return ok_ && canvas_written_ && finished;
}

// A picture held for less than half a centisecond is never seen: the next frame is laid over the
// one before it instead. The last one is always written, so that the animation ends on it.
void Animation::write_pending(bool last) {
    if (!has_pending_) return;
    has_pending_ = false;
    long long delay_cs = centiseconds(shown_until_s_) - centiseconds(pending_from_s_);
    if (last) delay_cs = std::max(delay_cs, 1LL);
    if (delay_cs <= 0) return;
    Bounds b{0, 0, width_, height_};
    if (canvas_written_) b = changed_bounds(canvas_, pending_);
    // An unchanged picture (one that came back after a frame too short to see) still needs its
    // time: one unchanged pixel carries it.
    if (b.empty()) b = {0, 0, 1, 1};
    write_frame(scale_rect(pending_.colors, width_, height_, b.x0, b.y0, b.x1, b.y1, scale_), delay_cs);
    canvas_ = pending_;
    canvas_written_ = true;
}

// A delay longer than one frame can hold continues in frames of one unchanged pixel.
void Animation::write_frame(const GifRect& rect, long long delay_cs) {
    long long left = delay_cs;
    const auto take = [&left] {
        const long long part = std::min<long long>(left, gif_longest_delay_cs);
        left -= part;
        return static_cast<int>(part);
    };
    ok_ = gif_.add_frame(rect, take()) && ok_;
    while (left > 0) {
        const GifRect pixel{rect.left, rect.top, 1, 1, {rect.pixels.front()}};
        ok_ = gif_.add_frame(pixel, take()) && ok_;
    }
}

}  // namespace velmarin
