// The page's canvas picture: the display model as 640x350 RGBA pixels, brought up to date row by
// row, so that a key that changes a few rows makes and sends only those.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display_model.h"

namespace velmarin {

// Canvas rows first to first + count - 1; count 0 when nothing changed.
struct RowSpan {
    int first = 0;
    int count = 0;
};

class CanvasPicture {
public:
    CanvasPicture();

    // Makes the picture show `model`, its text cursor drawn when cursor_on and the model shows
    // one; mode 2's 200 rows are stretched over the 350. Only the rows whose cells, pixels,
    // cursor, palette or mode differ from what the picture shows are made again: the span of
    // them is returned.
    RowSpan update(const DisplayModel& model, bool cursor_on);

    // Bytes R, G, B, 255 of each pixel, row by row; the address stays the same.
    const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

private:
    struct Cursor {
        int row = 0;  // 0 when no cursor is drawn
        int col = 0;
        bool operator==(const Cursor&) const = default;
    };
    using Rows = std::array<bool, screen_height_px>;

    void update_text(const DisplayModel& model, Cursor cursor, bool fresh, Rows& changed);
    void update_plane(const DisplayModel& model, bool fresh, Rows& changed);
    void draw_text_row(int row);

    std::vector<std::uint32_t> pixels_;  // 640x350, each pixel's four bytes in memory order
    // What the pixels show.
    int mode_ = -1;  // none yet
    std::array<std::uint32_t, palette_size> words_{};
    std::array<TextCell, text_rows * text_columns> cells_{};
    Cursor cursor_;
    std::vector<std::uint8_t> plane_;                     // the attribute rows shown, as the model's plane
    std::array<std::uint32_t, palette_size> text_words_;  // the 16 text colours
};

}  // namespace velmarin
