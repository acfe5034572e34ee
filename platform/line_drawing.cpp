// Lines on the attribute plane: a segment with ends anywhere, even infinitely far, clipped to
// where its ends can be rounded, then walked pixel by pixel or run by run over the plane.
#include "platform/line_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/display_model.h"

namespace velmarin {
namespace {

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

// The Bresenham line between two pixels, visiting only the pixels that fall on the plane; false
// when none does.
// The line runs along its major axis from the end with the smaller coordinate there; at step t
// the minor coordinate has moved by m(t) = t * db / da rounded to nearest, a half rounding back
// towards that start (the choice of the classic decision variable). m never decreases, so the
// steps that land on the plane form one range, found by solving m(t) >= c in integers.
// The walk over that range divides only to start: it carries the remainder of
// 2*t*db + da - 1 over 2*da from step to step, or, on long lines far from the diagonal, from one
// run of steps with the same minor coordinate to the next.
bool draw_rounded_line(std::uint8_t* plane, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                       std::int64_t y2, std::uint8_t attribute) {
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
        if (m_lo > 0 || m_hi < 0) return false;
    } else {
        // The first step t with m(t) >= c: 2*t*db + da - 1 >= 2*da*c.
        const auto first_reaching = [&](std::int64_t c) { return ceil_div(2 * da * c - da + 1, 2 * db); };
        if (m_lo > 0) t_first = std::max(t_first, first_reaching(m_lo));
        if (m_hi < db) t_last = std::min(t_last, first_reaching(m_hi + 1) - 1);
    }
    if (t_first > t_last) return false;

    // One step along the major axis, and one along the minor, as offsets in the plane.
    const std::ptrdiff_t major_step = steep ? screen_width_px : 1;
    const auto minor_step = static_cast<std::ptrdiff_t>(steep ? sb : sb * screen_width_px);
    const auto at = [&](std::int64_t a, std::int64_t b) {
        return plane + (steep ? a * screen_width_px + b : b * screen_width_px + a);
    };
    const std::int64_t count = t_last - t_first + 1;
    if (db == 0) {
        set_run(at(a0 + t_first, b0), count, major_step, attribute);
        return true;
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
    return true;
}

}  // namespace

bool draw_plane_line(std::uint8_t* plane, double x1, double y1, double x2, double y2,
                     std::uint8_t attribute) {
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return false;
    const bool near = std::fabs(x1) <= far_box && std::fabs(y1) <= far_box && std::fabs(x2) <= far_box &&
                      std::fabs(y2) <= far_box;
    if (!near && !clip_to_far_box(x1, y1, x2, y2)) return false;
    // Every coordinate now lies within the far box, so the rounded values fit.
    const auto r = [](double v) { return static_cast<std::int64_t>(round_within_far_box(v)); };
    return draw_rounded_line(plane, r(x1), r(y1), r(x2), r(y2), attribute);
}

}  // namespace velmarin
