// The display model: text cells, cursor and colours, the attribute plane and its palette, and
// every printing and drawing operation of the screen, done once for both screens.
#include "platform/display_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "platform/font_8x14.h"
#include "platform/number_text.h"

namespace velmarin {
namespace {

constexpr int text_mode = 0;
constexpr int reset_mode = 2;  // 640x200, two colours
constexpr int graphics_mode = 9;
constexpr int reset_mode_height_px = 200;
constexpr int default_fg = 7;
constexpr int default_bg = 0;
constexpr int colour_mask = 15;
constexpr int display_colour_mask = 63;
// The PC cursor: an underline over the bottom two pixel rows of its cell.
constexpr int cursor_first_row_px = cell_height_px - 2;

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

// Line ends farther out than this are first clipped, as real numbers, to the square of this
// half-width; closer ends are rounded and drawn exactly. 2^24 keeps every product of the integer
// clipping below 2^52.
constexpr double far_box = 16777216.0;

// v rounded half to even, for |v| <= far_box, as nearbyint gives it in the default rounding mode
// but without a library call: next to 2^52 the doubles are the integers, so adding and taking
// away 2^52 rounds the magnitude.
double round_within_far_box(double v) {
    constexpr double integers_from = 4503599627370496.0;  // 2^52
    const double magnitude = (std::fabs(v) + integers_from) - integers_from;
    return std::copysign(magnitude, v);
}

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

std::int64_t floor_div(std::int64_t a, std::int64_t b) {  // b > 0
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t ceil_div(std::int64_t a, std::int64_t b) {  // b > 0
    return -floor_div(-a, b);
}

// Where a segment comes into the far box or leaves it: the parameter s counted from the first
// end, r = 1 - s counted from the second (each computed directly, never as a difference), and the
// side that cuts it (axis 0 for x, 1 for y; -1 when the end lies inside and is kept).
struct Cut {
    long double s;
    long double r;
    int axis;
    long double side;
};

// Clips the real segment to the far box (Liang-Barsky), in extended precision so that no
// difference of two ends overflows; an infinite coordinate stands for the largest finite one, so a
// segment with an infinite end is the limit of ever longer ones. An end inside the box is kept as
// it is. A cut end lies exactly on the side that cut it, and its other coordinate is measured from
// the nearer end, so it stays exact to a small fraction of a pixel whenever one end is near or
// one coordinate is small at both ends, as in every line of a graph (its columns are small); only
// with both coordinates of both ends far out can the rounding move it further.
// False when nothing of the segment lies in the box.
bool clip_to_far_box(double& x1, double& y1, double& x2, double& y2) {
    using Real = long double;
    const auto finite = [](double v) -> Real {
        constexpr double largest = std::numeric_limits<double>::max();
        return std::isinf(v) ? (v > 0 ? largest : -largest) : v;
    };
    const std::array<Real, 2> a{finite(x1), finite(y1)};
    const std::array<Real, 2> b{finite(x2), finite(y2)};
    const Real box = far_box;
    // Both ends beyond the same side: nothing to draw. The cuts below could not always tell, as
    // next to a length near the largest double the box is smaller than their precision.
    for (int axis = 0; axis < 2; ++axis) {
        if ((a[axis] < -box && b[axis] < -box) || (a[axis] > box && b[axis] > box)) return false;
    }
    Cut in{0, 1, -1, 0};
    Cut out{1, 0, -1, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const Real d = b[axis] - a[axis];
        if (d == 0) {
            if (a[axis] < -box || a[axis] > box) return false;
            continue;
        }
        for (const Real side : {-box, box}) {
            const Cut cut{(side - a[axis]) / d, (b[axis] - side) / d, axis, side};
            // Moving up the segment comes in over the lower side; moving down, over the upper.
            if ((side < 0) == (d > 0)) {
                if (cut.s > in.s) in = cut;
            } else if (cut.s < out.s) {
                out = cut;
            }
        }
    }
    if (in.s > out.s) return false;
    const auto coordinate = [&](const Cut& cut, int axis) {
        if (axis == cut.axis) return static_cast<double>(cut.side);
        const Real d = b[axis] - a[axis];
        const Real v = cut.s <= cut.r ? a[axis] + cut.s * d : b[axis] - cut.r * d;
        return static_cast<double>(std::clamp(v, -box, box));
    };
    // An end kept uncut lies in the box, but for the same lack of precision one kept just past it
    // (a cut at a parameter indistinguishable from the end) is brought onto the box's side.
    const auto kept = [](double v) { return std::clamp(v, -far_box, far_box); };
    const double nx1 = in.axis < 0 ? kept(x1) : coordinate(in, 0);
    const double ny1 = in.axis < 0 ? kept(y1) : coordinate(in, 1);
    const double nx2 = out.axis < 0 ? kept(x2) : coordinate(out, 0);
    const double ny2 = out.axis < 0 ? kept(y2) : coordinate(out, 1);
    x1 = nx1;
    y1 = ny1;
    x2 = nx2;
    y2 = ny2;
    return true;
}

// Lines of at least this many pixels whose runs of pixels with the same minor coordinate are at
// least this long are walked run by run, each run set in one tight loop; the others pixel by
// pixel, which is faster where runs are short and needs no division to start.
constexpr std::int64_t fewest_pixels_walked_by_runs = 16;
constexpr std::int64_t shortest_runs_walked = 8;

// Sets count pixels from first on, step apart in the plane: a row's run at once, a column's four
// rows a round (each row is a store of its own, and the stores are what takes the time).
void set_run(std::uint8_t* first, std::int64_t count, std::ptrdiff_t step, std::uint8_t attribute) {
    if (step == 1) {
        std::memset(first, attribute, static_cast<std::size_t>(count));
        return;
    }
    std::ptrdiff_t at = 0;
    std::int64_t k = 0;
    for (; k + 4 <= count; k += 4, at += 4 * step) {
        first[at] = attribute;
        first[at + step] = attribute;
        first[at + 2 * step] = attribute;
        first[at + 3 * step] = attribute;
    }
    for (; k < count; ++k, at += step) first[at] = attribute;
}

// A Bresenham walk from its first pixel on the plane: the remainder of 2*t*db + da - 1 over
// 2*da there (0 <= db <= da, da > 0), and the steps in the plane along the two axes.
struct LineWalk {
    std::uint8_t* pixel;
    std::int64_t count;  // pixels to set, at least one
    std::int64_t remainder;
    std::int64_t da, db;
    std::ptrdiff_t major_step, minor_step;
};

// Each step adds 2db to the remainder, and the minor coordinate moves when it reaches 2da.
void walk_by_pixels(LineWalk w, std::uint8_t attribute) {
    for (;; w.pixel += w.major_step) {
        *w.pixel = attribute;
        if (--w.count == 0) return;
        w.remainder += 2 * w.db;
        if (w.remainder >= 2 * w.da) {
            w.remainder -= 2 * w.da;
            w.pixel += w.minor_step;
        }
    }
}

// From a remainder r the minor coordinate next moves after the fewest steps k with
// r + k * 2db >= 2da (db > 0). Every move leaves r below 2db, and from there k is da / db when
// r >= 2da - (da / db) * 2db, otherwise one more: only the first run needs a division of its own.
void walk_by_runs(LineWalk w, std::uint8_t attribute) {
    const std::int64_t two_da = 2 * w.da;
    const std::int64_t two_db = 2 * w.db;
    const std::int64_t run = w.da / w.db;
    const std::int64_t short_run_from = two_da - run * two_db;
    std::int64_t steps = ceil_div(two_da - w.remainder, two_db);
    std::int64_t remainder = w.remainder + steps * two_db - two_da;
    while (steps < w.count) {
        set_run(w.pixel, steps, w.major_step, attribute);
        w.pixel += steps * w.major_step + w.minor_step;
        w.count -= steps;
        if (remainder >= short_run_from) {
            steps = run;
            remainder -= short_run_from;
        } else {
            steps = run + 1;
            remainder += two_db - short_run_from;
        }
    }
    set_run(w.pixel, w.count, w.major_step, attribute);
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
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;
    const bool near = std::fabs(x1) <= far_box && std::fabs(y1) <= far_box && std::fabs(x2) <= far_box &&
                      std::fabs(y2) <= far_box;
    if (!near && !clip_to_far_box(x1, y1, x2, y2)) return;
    // Every coordinate now lies within the far box, so the rounded values fit.
    const auto r = [](double v) { return static_cast<std::int64_t>(round_within_far_box(v)); };
    draw_clipped_line(r(x1), r(y1), r(x2), r(y2), static_cast<std::uint8_t>(color & colour_mask));
}

// The Bresenham line between two pixels, visiting only the pixels that fall on the plane.
// The line runs along its major axis from the end with the smaller coordinate there; at step t
// the minor coordinate has moved by m(t) = t * db / da rounded to nearest, a half rounding back
// towards that start (the choice of the classic decision variable). m never decreases, so the
// steps that land on the plane form one range, found by solving m(t) >= c in integers.
// The walk over that range divides only to start: it carries the remainder of
// 2*t*db + da - 1 over 2*da from step to step, or, on long lines far from the diagonal, from one
// run of steps with the same minor coordinate to the next.
void DisplayModel::draw_clipped_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                                     std::uint8_t attribute) {
    const bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
    std::int64_t a0 = steep ? y1 : x1, b0 = steep ? x1 : y1;
    std::int64_t a1 = steep ? y2 : x2, b1 = steep ? x2 : y2;
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const std::int64_t da = a1 - a0;
    const std::int64_t db = std::llabs(b1 - b0);
    const std::int64_t sb = b1 >= b0 ? 1 : -1;
    const std::int64_t a_max = (steep ? screen_height_px : screen_width_px) - 1;
    const std::int64_t b_max = (steep ? screen_width_px : screen_height_px) - 1;

    // Steps whose major coordinate is on the plane.
    std::int64_t t_first = std::max<std::int64_t>(0, -a0);
    std::int64_t t_last = std::min(da, a_max - a0);
    // Minor moves that keep the minor coordinate on the plane.
    const std::int64_t m_lo = sb > 0 ? -b0 : b0 - b_max;
    const std::int64_t m_hi = sb > 0 ? b_max - b0 : b0;
    if (db == 0) {
        if (m_lo > 0 || m_hi < 0) return;
    } else {
        // The first step t with m(t) >= c: 2*t*db + da - 1 >= 2*da*c.
        const auto first_reaching = [&](std::int64_t c) { return ceil_div(2 * da * c - da + 1, 2 * db); };
        if (m_lo > 0) t_first = std::max(t_first, first_reaching(m_lo));
        if (m_hi < db) t_last = std::min(t_last, first_reaching(m_hi + 1) - 1);
    }
    if (t_first > t_last) return;
    plane_blank_ = false;

    // One step along the major axis, and one along the minor, as offsets in the plane.
    const std::ptrdiff_t major_step = steep ? screen_width_px : 1;
    const auto minor_step = static_cast<std::ptrdiff_t>(steep ? sb : sb * screen_width_px);
    const auto at = [&](std::int64_t a, std::int64_t b) {
        return plane_.data() + (steep ? a * screen_width_px + b : b * screen_width_px + a);
    };
    const std::int64_t count = t_last - t_first + 1;
    if (db == 0) {
        set_run(at(a0 + t_first, b0), count, major_step, attribute);
        return;
    }
    // m and the remainder at the first step; a line that starts on the plane starts at m = 0.
    const std::int64_t numerator = t_first * 2 * db + da - 1;  // >= 0, as t_first >= 0
    std::int64_t m = 0;
    std::int64_t remainder = numerator;
    if (numerator >= 2 * da) {
        m = numerator / (2 * da);
        remainder = numerator % (2 * da);
    }
    const LineWalk walk{at(a0 + t_first, b0 + sb * m), count, remainder, da, db, major_step, minor_step};
    if (count < fewest_pixels_walked_by_runs || da < shortest_runs_walked * db) {
        walk_by_pixels(walk, attribute);
    } else {
        walk_by_runs(walk, attribute);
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
void DisplayModel::render_rows(int first_row, int count, std::uint8_t* out, std::size_t stride) const {
    if (first_row < 0 || count <= 0) return;
    const int last_row = std::min(first_row + count, height_px());
    if (mode_ == text_mode) {
        for (int y = first_row; y < last_row; ++y, out += stride) {
            const int row = y / cell_height_px + 1;
            const int r = y % cell_height_px;
            const TextCell* cells = &cells_[static_cast<std::size_t>((row - 1) * text_columns)];
            const bool cursor_line = cursor_visible_ && row == cursor_row_ && r >= cursor_first_row_px;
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
    for (int a = 0; a < palette_size; ++a)
        words[a] = rgb_word(mode_ == graphics_mode ? display_color_rgb(palette_[a])
                                                   : text_color_rgb(a == 0 ? 0 : 15));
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

RgbImage DisplayModel::render() const {
    RgbImage image;
    image.width = width_px();
    image.height = height_px();
    const std::size_t row_bytes = static_cast<std::size_t>(image.width) * 3;
    const std::size_t size = row_bytes * static_cast<std::size_t>(image.height);
    reserve_mapped(image.rgb, size + 1);
    image.rgb.resize(size + 1);  // the last row's byte of slack
    render_rows(0, image.height, image.rgb.data(), row_bytes);
    image.rgb.resize(size);
    return image;
}

}  // namespace velmarin
