// Animated GIF files, written by giflib: one global palette, a colour for each of the 64 display
// colours, frames that each lay a rectangle over the picture before them and hold it, and an
// animation that loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "files/picture_scale.h"
#include "files/print_palette.h"

struct GifFileType;

namespace velmarin {

inline constexpr int gif_palette_size = display_colors;  // a colour for each display colour
inline constexpr int gif_longest_delay_cs = 65535;       // a frame's delay is a 16-bit count of centiseconds

// A rectangle of display colours at (left, top) of the animation, width x height, row by row.
using GifRect = PixelBlock;

// Where the file's bytes go, in order. A failed write is the receiver's to report.
using GifSink = std::function<void(const std::uint8_t* data, std::size_t size)>;

class GifWriter {
public:
    // Writes the header of a width x height animation: the palette, in the given colours, and the
    // loop for ever.
    GifWriter(GifSink sink, int width, int height,
              const ColorTable& colors = palette_colors(Palette::screen));
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Lays rect over the picture so far and holds the result for delay_cs (1 to
    // gif_longest_delay_cs). False when the rectangle does not fit the animation, the delay is out
    // of range or giflib fails; the file is then spoilt and finish() says so.
    bool add_frame(const GifRect& rect, int delay_cs);
    // Ends the file; false when anything failed since the header.
    bool finish();

private:
    GifSink sink_;
    GifFileType* gif_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool ok_ = false;
};

}  // namespace velmarin
