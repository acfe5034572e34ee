// The points of interest of each curve, found in its nodes. Differences within the values' rounding
// bounds count as none, so a flat curve's wiggles make no points. Zeros are sign changes,
// interpolated, and values at zero; extrema the turns of the values, a flat top at its middle;
// inflections the sign changes of the curve's own second difference, which is what the order two
// above computes from it, so every curve drawn has them, the third and fourth orders too.
#include "graph/graph_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "graph/curve_nodes.h"
#include "graph/graph_window.h"

namespace velmarin {
namespace {

using Nodes = std::span<const CurveNode>;

// A zero found within this many steps beyond the last value of a stretch is the stretch's own: on
// the graph the curve meets the axis at its last column.
constexpr double zero_reach_steps = 0.5;

// How many values beyond the first and last of several changes of sign the line that places them
// is fitted to.
constexpr std::size_t fit_margin_nodes = 2;

// The shortest stretch of values at zero that is taken as a stretch, with a zero at each end,
// rather than as one zero at its middle.
constexpr std::size_t zero_stretch_nodes = 3;

int sign_of(const CurveNode& node) {
    if (node.value > node.noise) return 1;
    if (node.value < -node.noise) return -1;
    return 0;
}

class PointList {
public:
    explicit PointList(int curve) : curve_(curve) {}

    void add(PointKind kind, double column, double x, double value) {
        const double within = std::clamp(column, 0.0, static_cast<double>(graph_columns));
        points_.push_back({curve_, kind, sample_row_of(within), x, value});
        columns_.push_back(column);
    }

    // At a fraction t of the way from a to b.
    void add_between(PointKind kind, const CurveNode& a, const CurveNode& b, double t, double value) {
        add(kind, a.column + t * (b.column - a.column), a.x + t * (b.x - a.x), value);
    }

    // In column order; points at one place keep the order they were found in.
    std::vector<GraphPoint> sorted() const {
        std::vector<std::size_t> order(points_.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return columns_[a] < columns_[b]; });
        std::vector<GraphPoint> result;
        for (const std::size_t k : order) result.push_back(points_[k]);
        return result;
    }

private:
    int curve_;
    std::vector<GraphPoint> points_;
    std::vector<double> columns_;  // unrounded, for the order
};

// --- Where the curve is undefined and where it leaves the window: between neighbouring nodes.

bool defined(const CurveNode& node) {
    return node.place != NodePlace::undefined;
}

// A derivative is undefined where f is. Its first undefined quotient is formed at f's first
// undefined row, and f is defined again from where the stencil of its first defined one starts.
void add_undefined_edges(PointList& points, Nodes nodes, const SampleTable& samples) {
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        const CurveNode& a = nodes[k - 1];
        const CurveNode& b = nodes[k];
        if (defined(a) && !defined(b))
            points.add(PointKind::undefined_from, b.row, samples.rows[b.row].x, not_recorded);
        if (!defined(a) && defined(b)) {
            // The node sits half its stencil left of its row: the stencil starts as far again.
            const double row_x = samples.rows[b.row].x;
            points.add(PointKind::undefined_to, 2 * b.column - b.row, 2 * b.x - row_x, b.value);
        }
    }
}

bool off_window(const CurveNode& node) {
    return node.place == NodePlace::above || node.place == NodePlace::below;
}

// Where the values cross the window's edge between a and b, one of them on the window.
void add_window_crossing(PointList& points, const CurveNode& a, const CurveNode& b,
                         const GraphWindow& window) {
    const CurveNode& off = off_window(a) ? a : b;
    const double edge = off.place == NodePlace::above ? window.max_y : window.min_y;
    const double t = std::clamp((edge - a.value) / (b.value - a.value), 0.0, 1.0);
    points.add_between(off_window(b) ? PointKind::leaves_window : PointKind::enters_window, a, b,
                       std::isnan(t) ? 0.0 : t, edge);
}

void add_window_edges(PointList& points, Nodes nodes, const GraphWindow& window) {
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        const CurveNode& a = nodes[k - 1];
        const CurveNode& b = nodes[k];
        const bool a_on = a.place == NodePlace::on;
        const bool b_on = b.place == NodePlace::on;
        if ((a_on && off_window(b)) || (off_window(a) && b_on)) add_window_crossing(points, a, b, window);
    }
}

// --- Runs: stretches of finite values, cut where the curve jumps across zero through a pole.

bool finite(const CurveNode& node) {
    return defined(node) && std::isfinite(node.value);
}

// Values growing on both sides towards a change of sign between k - 1 and k: a pole, not a zero.
bool pole_between(Nodes run, std::size_t k) {
    const CurveNode& a = run[k - 1];
    const CurveNode& b = run[k];
    if (sign_of(a) * sign_of(b) >= 0) return false;
    const bool left = k >= 2, right = k + 1 < run.size();
    if (!left && !right) return false;
    return (!left || std::abs(a.value) > std::abs(run[k - 2].value)) &&
           (!right || std::abs(b.value) > std::abs(run[k + 1].value));
}

std::vector<Nodes> runs_of(Nodes nodes) {
    std::vector<Nodes> runs;
    std::size_t start = 0;
    while (start < nodes.size()) {
        if (!finite(nodes[start])) {
            ++start;
            continue;
        }
        std::size_t end = start + 1;
        while (end < nodes.size() && finite(nodes[end])) ++end;
        const Nodes stretch = nodes.subspan(start, end - start);
        std::size_t from = 0;
        for (std::size_t k = 1; k < stretch.size(); ++k) {
            if (!pole_between(stretch, k)) continue;
            runs.push_back(stretch.subspan(from, k - from));
            from = k;
        }
        runs.push_back(stretch.subspan(from));
        start = end;
    }
    return runs;
}

// --- Zeros of a run's values: of the curve itself, or of its second difference for inflections.

// A place between nodes a and b of a sequence, at the fraction t of the way from a to b (beyond b
// when t > 1).
struct Between {
    std::size_t a = 0;
    std::size_t b = 0;
    double t = 0;
};

// Where the line through the two nodes at an end of the run meets zero, in steps beyond `end`
// (towards the outside); negative when it does not head there.
double steps_to_zero(const CurveNode& end, const CurveNode& inner) {
    const double change = end.value - inner.value;
    if (!(std::abs(change) > end.noise + inner.noise)) return -1;
    return -end.value / change;
}

// Where the values change sign between nodes a and b, signed opposite ways beyond their bounds.
// Values at zero within their bounds may lie between, and the bounds may be lopsided, so the place
// is taken from the values' own signs: the line between the two either side of a single change,
// or, where rounding makes several, the line fitted to the values around them.
Between crossing(Nodes run, std::size_t a, std::size_t b) {
    const auto side = [&](std::size_t k) { return (run[k].value > 0) - (run[k].value < 0); };
    std::size_t first = b, last = a;
    for (std::size_t k = a; k < b; ++k) {
        if (side(k) == side(k + 1)) continue;
        first = std::min(first, k);
        last = k + 1;
    }
    if (last == first + 1 && side(first) != 0 && side(last) != 0) {
        const double t = run[first].value / (run[first].value - run[last].value);
        return {first, last, std::isfinite(t) ? t : 0.5};
    }
    const std::size_t lo = first >= a + fit_margin_nodes ? first - fit_margin_nodes : a;
    const std::size_t hi = std::min(b, last + fit_margin_nodes);
    double mean_column = 0, mean_value = 0;
    for (std::size_t k = lo; k <= hi; ++k) {
        mean_column += run[k].column;
        mean_value += run[k].value;
    }
    const double count = static_cast<double>(hi - lo + 1);
    mean_column /= count;
    mean_value /= count;
    double spread = 0, covariance = 0;
    for (std::size_t k = lo; k <= hi; ++k) {
        spread += (run[k].column - mean_column) * (run[k].column - mean_column);
        covariance += (run[k].column - mean_column) * (run[k].value - mean_value);
    }
    const double t =
        (mean_column - mean_value * spread / covariance - run[lo].column) / (run[hi].column - run[lo].column);
    if (!(t >= 0 && t <= 1)) return {first, last, 0.5};  // a flat fit: the middle of the changes
    return {lo, hi, t};
}

// Where the values change sign, interpolated, whatever lies at zero between; with `touching`
// also where they come to zero and go back: a value at zero between values of one sign (the
// curve meets the axis), the ends of a longer stretch at zero, the ends of the run at zero, and a
// zero just beyond either end of the run. A run all at zero has no single place and gives none.
std::vector<Between> zeros_of(Nodes run, bool touching) {
    std::vector<Between> found;
    const auto at = [&](std::size_t k) { found.push_back({k, k, 0}); };
    const std::size_t none = run.size();
    std::size_t last_signed = none;
    for (std::size_t k = 0; k < run.size(); ++k) {
        const int sign = sign_of(run[k]);
        if (sign == 0) continue;
        const bool crossed = last_signed != none && sign != sign_of(run[last_signed]);
        if (last_signed == none) {
            if (k > 0 && touching) at(k - 1);  // the run starts at zero
        } else if (crossed) {
            found.push_back(crossing(run, last_signed, k));
        } else if (touching && k - last_signed - 1 >= zero_stretch_nodes) {
            at(last_signed + 1);
            at(k - 1);
        } else if (touching && k > last_signed + 1) {
            found.push_back({last_signed + 1, k - 1, 0.5});
        }
        last_signed = k;
    }
    if (last_signed == none || !touching) return found;
    if (last_signed + 1 < run.size()) at(last_signed + 1);  // the run ends at zero
    const std::size_t last = run.size() - 1;
    if (run.size() >= 2 && last_signed == last) {
        const double t = steps_to_zero(run[last], run[last - 1]);
        if (t > 0 && t <= zero_reach_steps) found.push_back({last - 1, last, 1 + t});
    }
    if (run.size() >= 2 && sign_of(run[0]) != 0) {
        const double t = steps_to_zero(run[0], run[1]);
        if (t > 0 && t <= zero_reach_steps) found.push_back({1, 0, 1 + t});
    }
    return found;
}

void add_zeros(PointList& points, Nodes run) {
    for (const Between& z : zeros_of(run, true))
        points.add_between(PointKind::zero, run[z.a], run[z.b], z.t, 0.0);
}

// The second difference at each inner node, with its rounding bound; the one at bends[k] is the
// curve's at run[k + 1].
std::vector<CurveNode> second_differences(Nodes run) {
    std::vector<CurveNode> bends;
    for (std::size_t k = 1; k + 1 < run.size(); ++k) {
        CurveNode bend = run[k];
        bend.value = run[k + 1].value - 2 * run[k].value + run[k - 1].value;
        bend.noise = run[k + 1].noise + 2 * run[k].noise + run[k - 1].noise;
        bends.push_back(bend);
    }
    return bends;
}

// The curve's value at a fractional column of the run, between the nodes either side.
double value_at(Nodes run, double column) {
    const auto next =
        std::find_if(run.begin(), run.end(), [&](const CurveNode& n) { return n.column >= column; });
    if (next == run.begin()) return run.front().value;
    if (next == run.end()) return run.back().value;
    const CurveNode& a = *(next - 1);
    return a.value + (column - a.column) / (next->column - a.column) * (next->value - a.value);
}

// Where the second difference changes sign, with the curve's value there.
void add_inflections(PointList& points, Nodes run) {
    const std::vector<CurveNode> bends = second_differences(run);
    for (const Between& z : zeros_of(bends, false)) {
        const CurveNode& a = bends[z.a];
        const CurveNode& b = bends[z.b];
        points.add_between(PointKind::inflection, a, b, z.t,
                           value_at(run, a.column + z.t * (b.column - a.column)));
    }
}

// --- Extrema: where the values turn, flat tops and bottoms at their middle.

int direction(const CurveNode& a, const CurveNode& b) {
    const double change = b.value - a.value;
    const double noise = a.noise + b.noise;
    if (change > noise) return 1;
    if (change < -noise) return -1;
    return 0;
}

// A turn at a single node: the vertex of the parabola through it and its neighbours.
void add_vertex(PointList& points, PointKind kind, Nodes run, std::size_t k) {
    const double before = run[k - 1].value, at = run[k].value, after = run[k + 1].value;
    const double curvature = before - 2 * at + after;
    const double vertex = 0.5 * (before - after) / curvature;
    const double offset = std::isfinite(vertex) ? std::clamp(vertex, -0.5, 0.5) : 0.0;
    const double value = at - 0.25 * (before - after) * offset;
    if (offset < 0) {
        points.add_between(kind, run[k], run[k - 1], -offset, value);
    } else {
        points.add_between(kind, run[k], run[k + 1], offset, value);
    }
}

void add_extrema(PointList& points, Nodes run) {
    int rising = 0;            // the last move that was not flat: 1 up, -1 down
    std::size_t moved_to = 0;  // the node that move ended at
    for (std::size_t k = 1; k < run.size(); ++k) {
        const int move = direction(run[k - 1], run[k]);
        if (move == 0) continue;
        if (rising != 0 && move != rising) {
            const PointKind kind = rising > 0 ? PointKind::maximum : PointKind::minimum;
            const std::size_t top_end = k - 1;
            if (top_end == moved_to) {
                add_vertex(points, kind, run, top_end);
            } else {
                const CurveNode& a = run[moved_to];
                const CurveNode& b = run[top_end];
                points.add(kind, (a.column + b.column) / 2, (a.x + b.x) / 2,
                           run[(moved_to + top_end) / 2].value);
            }
        }
        rising = move;
        moved_to = k;
    }
}

}  // namespace

double curve_value(const SampleTable& samples, const GraphRecord& record, int curve, int column) {
    if (column < 0 || column >= sample_rows || !record.visited[column]) return not_recorded;
    return curve == 0 ? recorded_value(record, samples, 0, column) : record.drawn[curve][column];
}

std::vector<GraphPoint> curve_points(const SampleTable& samples, const GraphRecord& record, int curve) {
    const std::vector<CurveNode> nodes = curve_nodes(samples, record, curve);
    PointList points(curve);
    add_undefined_edges(points, nodes, samples);
    add_window_edges(points, nodes, record.window);
    for (const Nodes run : runs_of(nodes)) {
        add_zeros(points, run);
        add_extrema(points, run);
        add_inflections(points, run);
    }
    return points.sorted();
}

std::vector<GraphPoint> graph_points(const SampleTable& samples, const GraphRecord& record) {
    std::vector<GraphPoint> points;
    const bool drew =
        std::any_of(record.visited.begin(), record.visited.end(), [](bool visited) { return visited; });
    for (int curve = 0; curve < curve_count; ++curve) {
        if (!drew || (curve > 0 && !record.curves[curve].shown)) continue;
        const std::vector<GraphPoint> found = curve_points(samples, record, curve);
        points.insert(points.end(), found.begin(), found.end());
    }
    return points;
}

std::string_view point_kind_name(PointKind kind) {
    constexpr std::array<std::string_view, 8> names{"zero",          "maximum",        "minimum",
                                                    "inflection",    "undefined from", "defined from",
                                                    "leaves window", "enters window"};
    return names[static_cast<std::size_t>(kind)];
}

}  // namespace velmarin
