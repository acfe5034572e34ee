// The display model: text cells, cursor and colours, the attribute plane and its palette, and
// every printing and drawing operation of the screen, done once for both screens.
#include "platform/display_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/font_8x14.h"
#include "platform/line_drawing.h"
#include "platform/number_text.h"

namespace velmarin {
namespace {

constexpr int reset_mode_height_px = 200;
constexpr int default_fg = 7;
constexpr int default_bg = 0;
constexpr int colour_mask = 15;
constexpr int display_colour_mask = 63;

// The default mapping of attributes 0..15 onto the 64 display colours.
constexpr std::array<int, palette_size> default_palette{0,  1,  2,  3,  4,  5,  20, 7,
                                                        56, 57, 58, 59, 60, 61, 62, 63};

constexpr std::array<std::array<std::uint8_t, 3>, 16> pc_text_colours{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Rectangles of save_rect are cut to one screen's size around the screen, so that a copy
// never grows beyond 1920x1050 whatever the corners.
constexpr int rect_margin_x = screen_width_px;
constexpr int rect_margin_y = screen_height_px;

// Rounds half to even (the default rounding mode) and clamps into [lo, hi]; NaN gives nothing.
std::optional<std::int64_t> round_clamped(double v, std::int64_t lo, std::int64_t hi) {
    if (std::isnan(v)) return std::nullopt;
    const double r = std::nearbyint(v);
    if (r <= static_cast<double>(lo)) return lo;
    if (r >= static_cast<double>(hi)) return hi;
    return static_cast<std::int64_t>(r);
}

// A colour as four bytes R, G, B, 0 in memory order, for one store per pixel.
std::uint32_t rgb_word(const std::array<std::uint8_t, 3>& rgb) {
    const std::array<std::uint8_t, 4> bytes{rgb[0], rgb[1], rgb[2], 0};
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data(), bytes.size());
    return word;
}

// Makes room for n bytes and has the kernel map the whole pages among them at once: a fresh buffer
// as large as a screen's otherwise faults in page by page as it is first written, and those faults
// cost more than the drawing. Where the call is missing or refused, nothing changes but the time.
void reserve_mapped(std::vector<std::uint8_t>& buffer, std::size_t n) {
    buffer.reserve(n);
#ifdef MADV_POPULATE_WRITE
    const long page_size = sysconf(_SC_PAGESIZE);
    if (page_size <= 0) return;
    const auto page = static_cast<std::uintptr_t>(page_size);
    const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t last = (start + n) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

}  // namespace

std::array<std::uint8_t, 3> text_color_rgb(int color) {
    return pc_text_colours[color & colour_mask];
}

std::array<std::uint8_t, 3> display_color_rgb(int color) {
    // Bits 5, 4, 3 are the weaker red, green, blue; bits 2, 1, 0 the stronger.
    const int c = color & display_colour_mask;
    std::array<std::uint8_t, 3> rgb{};
    for (int primary = 0; primary < 3; ++primary) {
        const int strong = (c >> (2 - primary)) & 1;
        const int weak = (c >> (5 - primary)) & 1;
        rgb[primary] = static_cast<std::uint8_t>((2 * strong + weak) * 0x55);
    }
    return rgb;
}

DisplayModel::DisplayModel() {
    constexpr std::size_t plane_size = std::size_t{screen_width_px} * screen_height_px;
    reserve_mapped(plane_, plane_size);
    plane_.resize(plane_size, 0);
    set_mode(text_mode);
}

// Modes other than 0, 2 and 9 do not exist on this display and are ignored.
void DisplayModel::set_mode(int mode) {
    ++changes_;
    if (mode != text_mode && mode != reset_mode && mode != graphics_mode) return;
    mode_ = mode;
    fg_ = default_fg;
    bg_ = default_bg;
    reset_palette();
    cursor_visible_ = true;
    clear_screen();
}

void DisplayModel::set_text_color(std::optional<int> fg, std::optional<int> bg) {
    ++changes_;
    if (fg) fg_ = *fg & colour_mask;
    if (bg) bg_ = *bg & colour_mask;
}

// The text layer takes blanks in the current colours and the plane attribute 0 (in text mode the
// plane is not shown, so clearing it there is harmless).
void DisplayModel::clear_screen() {
    ++changes_;
    cells_.fill(TextCell{' ', fg_, bg_});
    if (!plane_blank_) std::fill(plane_.begin(), plane_.end(), std::uint8_t{0});
    plane_blank_ = true;
    cursor_row_ = 1;
    cursor_col_ = 1;
    wrap_pending_ = false;
}

void DisplayModel::move_cursor(int row, int col) {
    ++changes_;
    cursor_row_ = std::clamp(row, 1, text_rows);
    cursor_col_ = std::clamp(col, 1, text_columns);
    wrap_pending_ = false;
}

void DisplayModel::show_cursor(bool visible) {
    ++changes_;
    cursor_visible_ = visible;
}

void DisplayModel::print_text(std::string_view text) {
    ++changes_;
    for (const char ch : text) put_char(ch);
}

void DisplayModel::print_number(double x) {
    ++changes_;
    print_text(number_text(x));
    print_text(" ");
}

void DisplayModel::print_formatted(std::string_view format, double x) {
    ++changes_;
    print_text(formatted_text(format, x));
}

void DisplayModel::new_line() {
    ++changes_;
    wrap_pending_ = false;
    line_feed();
}

// Every byte is a character of the font; nothing is taken as a control code.
void DisplayModel::put_char(char ch) {
    if (wrap_pending_) {
        wrap_pending_ = false;
        line_feed();
    }
    cells_[(cursor_row_ - 1) * text_columns + cursor_col_ - 1] = TextCell{ch, fg_, bg_};
    if (graphics()) draw_glyph(cursor_row_, cursor_col_, ch, fg_);
    if (cursor_col_ < text_columns) {
        ++cursor_col_;
    } else {
        wrap_pending_ = true;
    }
}

void DisplayModel::line_feed() {
    cursor_col_ = 1;
    if (cursor_row_ < text_rows) {
        ++cursor_row_;
    } else {
        scroll_up();
    }
}

// The text moves up one row and a blank row comes in at the bottom; in the graphics modes the
// plane moves up by one cell height with it.
void DisplayModel::scroll_up() {
    std::copy(cells_.begin() + text_columns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - text_columns, cells_.end(), TextCell{' ', fg_, bg_});
    if (graphics() && !plane_blank_) {
        const auto shift = static_cast<std::ptrdiff_t>(cell_height_px) * screen_width_px;
        std::copy(plane_.begin() + shift, plane_.end(), plane_.begin());
        std::fill(plane_.end() - shift, plane_.end(), std::uint8_t{0});
    }
}

// The glyph in the foreground attribute, the rest of the 8x14 cell in attribute 0.
void DisplayModel::draw_glyph(int row, int col, char ch, int fg) {
    const auto& glyph = font_8x14[static_cast<unsigned char>(ch)];
    const int left = (col - 1) * cell_width_px;
    const int top = (row - 1) * cell_height_px;
    plane_blank_ = false;
    for (int r = 0; r < cell_height_px; ++r) {
        std::uint8_t* line = &plane_[static_cast<std::size_t>((top + r) * screen_width_px + left)];
        for (int c = 0; c < cell_width_px; ++c)
            line[c] = ((glyph[r] >> (7 - c)) & 1) != 0 ? static_cast<std::uint8_t>(fg) : std::uint8_t{0};
    }
}

void DisplayModel::draw_line(double x1, double y1, double x2, double y2, int color) {
    ++changes_;
    if (draw_plane_line(plane_.data(), x1, y1, x2, y2, static_cast<std::uint8_t>(color & colour_mask))) {
        plane_blank_ = false;
    }
}

void DisplayModel::set_pixel(double x, double y, int color) {
    ++changes_;
    if (std::isnan(x) || std::isnan(y)) return;
    const double px = std::nearbyint(x);
    const double py = std::nearbyint(y);
    if (px < 0 || px >= screen_width_px || py < 0 || py >= screen_height_px) return;
    plane_blank_ = false;
    plane_[static_cast<std::size_t>(py) * screen_width_px + static_cast<std::size_t>(px)] =
        static_cast<std::uint8_t>(color & colour_mask);
}

// The corners are rounded and taken in either order; a NaN corner gives an empty copy.
PixelRect DisplayModel::save_rect(double x1, double y1, double x2, double y2) const {
    const auto rx1 = round_clamped(x1, -rect_margin_x, screen_width_px - 1 + rect_margin_x);
    const auto rx2 = round_clamped(x2, -rect_margin_x, screen_width_px - 1 + rect_margin_x);
    const auto ry1 = round_clamped(y1, -rect_margin_y, screen_height_px - 1 + rect_margin_y);
    const auto ry2 = round_clamped(y2, -rect_margin_y, screen_height_px - 1 + rect_margin_y);
    if (!rx1 || !rx2 || !ry1 || !ry2) return {};
    const auto left = static_cast<int>(std::min(*rx1, *rx2));
    const auto top = static_cast<int>(std::min(*ry1, *ry2));
    PixelRect copy;
    copy.width = static_cast<int>(std::max(*rx1, *rx2)) - left + 1;
    copy.height = static_cast<int>(std::max(*ry1, *ry2)) - top + 1;
    copy.attributes.resize(static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height));
    for (int r = 0; r < copy.height; ++r)
        for (int c = 0; c < copy.width; ++c)
            copy.attributes[static_cast<std::size_t>(r * copy.width + c)] =
                static_cast<std::uint8_t>(pixel(left + c, top + r));
    return copy;
}

// A copy whose size does not match its attributes is not written.
void DisplayModel::restore_rect(double x, double y, const PixelRect& copy) {
    ++changes_;
    if (copy.width <= 0 || copy.height <= 0 ||
        copy.attributes.size() !=
            static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height))
        return;
    const auto left = round_clamped(x, -copy.width, screen_width_px);
    const auto top = round_clamped(y, -copy.height, screen_height_px);
    if (!left || !top) return;
    plane_blank_ = false;
    for (int r = 0; r < copy.height; ++r) {
        const std::int64_t py = *top + r;
        if (py < 0 || py >= screen_height_px) continue;
        for (int c = 0; c < copy.width; ++c) {
            const std::int64_t px = *left + c;
            if (px < 0 || px >= screen_width_px) continue;
            plane_[static_cast<std::size_t>(py * screen_width_px + px)] = static_cast<std::uint8_t>(
                copy.attributes[static_cast<std::size_t>(r * copy.width + c)] & colour_mask);
        }
    }
}

void DisplayModel::set_palette(int attribute, int color) {
    ++changes_;
    palette_[attribute & colour_mask] = color & display_colour_mask;
}

void DisplayModel::reset_palette() {
    ++changes_;
    palette_ = default_palette;
}

int DisplayModel::width_px() const {
    return screen_width_px;
}

int DisplayModel::height_px() const {
    return mode_ == reset_mode ? reset_mode_height_px : screen_height_px;
}

// Rows and columns outside the screen read the nearest cell on it.
const TextCell& DisplayModel::cell(int row, int col) const {
    const int r = std::clamp(row, 1, text_rows);
    const int c = std::clamp(col, 1, text_columns);
    return cells_[(r - 1) * text_columns + c - 1];
}

std::string DisplayModel::text_row(int row) const {
    std::string text(text_columns, ' ');
    if (row < 1 || row > text_rows) return text;
    for (int c = 1; c <= text_columns; ++c) text[c - 1] = cell(row, c).ch;
    return text;
}

int DisplayModel::pixel(int x, int y) const {
    if (x < 0 || x >= screen_width_px || y < 0 || y >= screen_height_px) return 0;
    return plane_[static_cast<std::size_t>(y * screen_width_px + x)];
}

// Text mode: every cell's glyph in its colours, and the cursor as an underline in the cell's
// foreground. Mode 9: attribute, palette, display colour. Mode 2: attribute 0 black, any other white.
// Each pixel goes out as one 4-byte store of its colour, the fourth byte overwritten by the next
// pixel, so each row writes one byte of slack past its end.
std::array<std::uint8_t, 3> DisplayModel::attribute_rgb(int attribute) const {
    return mode_ == graphics_mode ? display_color_rgb(palette(attribute))
                                  : text_color_rgb((attribute & colour_mask) == 0 ? 0 : 15);
}

void DisplayModel::render_rows(int first_row, int count, std::uint8_t* out, std::size_t stride,
                               bool with_cursor) const {
    if (first_row < 0 || count <= 0) return;
    const int last_row = std::min(first_row + count, height_px());
    if (mode_ == text_mode) {
        for (int y = first_row; y < last_row; ++y, out += stride) {
            const int row = y / cell_height_px + 1;
            const int r = y % cell_height_px;
            const TextCell* cells = &cells_[static_cast<std::size_t>((row - 1) * text_columns)];
            const bool cursor_line = with_cursor && row == cursor_row_ && r >= cursor_first_row_px;
            std::uint8_t* pixel = out;
            for (int col = 1; col <= text_columns; ++col) {
                const TextCell& tc = cells[col - 1];
                const std::uint32_t fg = rgb_word(text_color_rgb(tc.fg));
                const std::uint32_t bg = rgb_word(text_color_rgb(tc.bg));
                const unsigned bits = cursor_line && col == cursor_col_
                                          ? 0xFFu
                                          : font_8x14[static_cast<unsigned char>(tc.ch)][r];
                for (int c = 0; c < cell_width_px; ++c, pixel += 3) {
                    const std::uint32_t word = ((bits >> (7 - c)) & 1u) != 0 ? fg : bg;
                    std::memcpy(pixel, &word, 4);
                }
            }
        }
        return;
    }
    std::array<std::uint32_t, palette_size> words{};
    for (int a = 0; a < palette_size; ++a) words[a] = rgb_word(attribute_rgb(a));
    // Eight pixels of one attribute, the common case on a graph, go out as one 24-byte copy.
    constexpr std::size_t run = 8;
    std::array<std::array<std::uint8_t, run * 3>, palette_size> runs{};
    for (int a = 0; a < palette_size; ++a)
        for (std::size_t p = 0; p < run; ++p) std::memcpy(&runs[a][p * 3], &words[a], 3);
    // Mode 2 shows the top 200 rows of the plane.
    const auto width = static_cast<std::size_t>(screen_width_px);
    for (int y = first_row; y < last_row; ++y, out += stride) {
        const std::uint8_t* plane = plane_.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* pixel = out;
        std::size_t i = 0;
        for (; i + run <= width; i += run, pixel += run * 3) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, plane + i, run);
            if (eight == plane[i] * 0x0101010101010101u) {
                std::memcpy(pixel, runs[plane[i] & colour_mask].data(), run * 3);
            } else {
                for (std::size_t p = 0; p < run; ++p)
                    std::memcpy(pixel + p * 3, &words[plane[i + p] & colour_mask], 4);
            }
        }
        for (; i < width; ++i, pixel += 3) std::memcpy(pixel, &words[plane[i] & colour_mask], 4);
    }
}

void DisplayModel::render_rows(int first_row, int count, std::uint8_t* out, std::size_t stride) const {
    render_rows(first_row, count, out, stride, cursor_visible_);
}

RgbImage DisplayModel::render() const {
    return render_picture(cursor_visible_);
}

RgbImage DisplayModel::render_without_cursor() const {
    return render_picture(false);
}

RgbImage DisplayModel::render_picture(bool with_cursor) const {
    RgbImage image;
    image.width = width_px();
    image.height = height_px();
    const std::size_t row_bytes = static_cast<std::size_t>(image.width) * 3;
    const std::size_t size = row_bytes * static_cast<std::size_t>(image.height);
    reserve_mapped(image.rgb, size + 1);
    image.rgb.resize(size + 1);  // the last row's byte of slack
    render_rows(0, image.height, image.rgb.data(), row_bytes, with_cursor);
    image.rgb.resize(size);
    return image;
}

}  // namespace velmarin
