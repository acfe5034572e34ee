// The canvas picture: each pixel one store of a 32-bit colour word, for the pixels that changed.
// It shows what DisplayModel::render shows, with an alpha byte.
#include "web/canvas_picture.h"

#include <algorithm>
#include <cstring>

#include "platform/font_8x14.h"

namespace velmarin {
namespace {

constexpr std::size_t width = screen_width_px;

// Copying the bytes rather than shifting them keeps red first in memory on any byte order, as
// rgba() hands the pixels out; the 255 makes the pixel opaque.
std::uint32_t word(const std::array<std::uint8_t, 3>& rgb) {
    const std::array<std::uint8_t, 4> bytes{rgb[0], rgb[1], rgb[2], 255};
    std::uint32_t w = 0;
    std::memcpy(&w, bytes.data(), bytes.size());
    return w;
}

std::array<std::uint32_t, palette_size> text_words() {
    std::array<std::uint32_t, palette_size> words{};
    for (int c = 0; c < palette_size; ++c) words[c] = word(text_color_rgb(c));
    return words;
}

// The colours of the graphics modes' attributes: mode 9's palette, mode 2's black and white.
std::array<std::uint32_t, palette_size> plane_words(const DisplayModel& model) {
    std::array<std::uint32_t, palette_size> words{};
    for (int a = 0; a < palette_size; ++a) words[a] = word(model.attribute_rgb(a));
    return words;
}

bool same_cell(const TextCell& a, const TextCell& b) {
    return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg;
}

}  // namespace

// Nothing relies on the black pixels and zero attributes set here: mode_ starts at -1, so the
// first update counts as fresh and draws everything.
CanvasPicture::CanvasPicture()
    : pixels_(width * screen_height_px, word({0, 0, 0})),
      plane_(width * screen_height_px, 0),
      text_words_(text_words()) {}

RowSpan CanvasPicture::update(const DisplayModel& model, bool cursor_on) {
    Rows changed{};
    if (model.mode() == text_mode) {
        Cursor cursor;
        if (cursor_on && model.cursor_visible()) cursor = {model.cursor_row(), model.cursor_col()};
        update_text(model, cursor, mode_ != text_mode, changed);
    } else {
        const std::array<std::uint32_t, palette_size> words = plane_words(model);
        // The pixels hold finished colours, not attributes, so a palette change alone must redraw
        // every block even where plane_ still matches.
        const bool fresh = mode_ != model.mode() || words != words_;
        words_ = words;
        update_plane(model, fresh, changed);
    }
    // Set only now, because both branches above compare the old value with the model's mode to see
    // whether the picture still shows another one.
    mode_ = model.mode();
    const auto first = std::find(changed.begin(), changed.end(), true);
    if (first == changed.end()) return {};
    // base() gives the place one past the last changed row. The span includes unchanged rows in
    // between: with rows 14 to 27 and 42 to 55 changed, it is first 14, count 42.
    const auto last = std::find(changed.rbegin(), changed.rend(), true).base();
    return {static_cast<int>(first - changed.begin()), static_cast<int>(last - first)};
}

void CanvasPicture::update_text(const DisplayModel& model, Cursor cursor, bool fresh, Rows& changed) {
    const bool cursor_moved = cursor != cursor_;
    for (int row = 1; row <= text_rows; ++row) {
        // The row the cursor left is drawn again too, or its old block would stay. cells_ keeps
        // the last text while a graphics mode overwrites the pixels, so equal cells prove nothing
        // when fresh is set.
        bool row_changed = fresh || (cursor_moved && (row == cursor.row || row == cursor_.row));
        TextCell* shown = &cells_[static_cast<std::size_t>(row - 1) * text_columns];
        // There is no early exit at the first difference: each differing cell must reach cells_,
        // which draw_text_row reads.
        for (int col = 1; col <= text_columns; ++col) {
            const TextCell& now = model.cell(row, col);
            if (!same_cell(now, shown[col - 1])) {
                shown[col - 1] = now;
                row_changed = true;
            }
        }
        if (!row_changed) continue;
        std::fill_n(changed.begin() + (row - 1) * cell_height_px, cell_height_px, true);
    }
    // Stored after the comparison above and before the drawing below, which takes the cursor's
    // place from cursor_.
    cursor_ = cursor;
    for (int row = 1; row <= text_rows; ++row)
        if (changed[static_cast<std::size_t>(row - 1) * cell_height_px]) draw_text_row(row);
}

// Eight pixels at a time: a block whose attributes are as shown is passed over, so that a curve
// drawn across the graph costs the blocks it crosses, not its rows.
void CanvasPicture::update_plane(const DisplayModel& model, bool fresh, Rows& changed) {
    constexpr std::size_t block = 8;
    const std::uint8_t* plane = model.attribute_plane().data();
    const int source_rows = model.height_px();
    for (int s = 0; s < source_rows; ++s) {
        // The canvas rows that show row s: one in mode 9, one or two in mode 2.
        const int first_y = (s * screen_height_px + source_rows - 1) / source_rows;
        // Both bounds round up, so each row ends where the next begins, with no gap or overlap.
        // With 200 source rows, row 2 covers canvas rows 4 and 5, while row 3 runs from 1249 / 200
        // = 6 to 1599 / 200 = 7, so row 6 alone.
        const int end_y = ((s + 1) * screen_height_px + source_rows - 1) / source_rows;
        const std::size_t row = static_cast<std::size_t>(s) * width;
        bool row_changed = false;
        for (std::size_t x = 0; x < width; x += block) {
            std::uint64_t now = 0;
            std::uint64_t shown = 0;
            std::memcpy(&now, plane + row + x, block);
            std::memcpy(&shown, &plane_[row + x], block);
            if (now == shown && !fresh) continue;
            std::memcpy(&plane_[row + x], &now, block);
            row_changed = true;
            std::array<std::uint32_t, block> words{};
            for (std::size_t p = 0; p < block; ++p) words[p] = words_[plane[row + x + p] & 15];
            for (int y = first_y; y < end_y; ++y)
                std::memcpy(&pixels_[static_cast<std::size_t>(y) * width + x], words.data(), sizeof words);
        }
        if (row_changed) std::fill(changed.begin() + first_y, changed.begin() + end_y, true);
    }
}

void CanvasPicture::draw_text_row(int row) {
    const TextCell* cells = &cells_[static_cast<std::size_t>(row - 1) * text_columns];
    for (int r = 0; r < cell_height_px; ++r) {
        std::uint32_t* out = &pixels_[(static_cast<std::size_t>(row - 1) * cell_height_px + r) * width];
        const bool cursor_line = row == cursor_.row && r >= cursor_first_row_px;
        for (int col = 1; col <= text_columns; ++col) {
            const TextCell& cell = cells[col - 1];
            const std::uint32_t fg = text_words_[cell.fg & 15];
            const std::uint32_t bg = text_words_[cell.bg & 15];
            // The cursor is a solid run of the cell's own foreground colour. The cast keeps
            // characters above 127 from becoming negative indexes where char is signed.
            const unsigned bits =
                cursor_line && col == cursor_.col ? 0xFFu : font_8x14[static_cast<unsigned char>(cell.ch)][r];
            // Bit 7 is the leftmost pixel: 0x18 lights the fourth and fifth of the eight.
            for (int c = 0; c < cell_width_px; ++c) *out++ = ((bits >> (7 - c)) & 1u) != 0 ? fg : bg;
        }
    }
}

}  // namespace velmarin
