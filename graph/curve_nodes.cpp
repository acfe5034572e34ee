// The nodes of a curve: its values at the rows the graph visited, where they belong, how far
// rounding may have moved them, and whether the graph showed them on the window.
#include "graph/curve_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "graph/graph_window.h"

namespace velmarin {
namespace {

constexpr double rounding_unit = std::numeric_limits<double>::epsilon();
// The bound on a value's error is this many rounding units of what went into it: generous, so that
// the wiggles of a flat curve stay inside it, yet far below any feature a column can show.
constexpr double noise_margin = 16;

// The steepness of f around a row, for the error its x's rounding puts into it.
double local_slope(const std::vector<double>& f, const std::vector<double>& x, std::size_t k) {
    double slope = 0;
    for (const std::size_t j : {k - 1, k + 1}) {
        if (j >= f.size()) continue;  // k - 1 wraps around at the first row
        const double s = std::abs((f[k] - f[j]) / (x[k] - x[j]));
        if (std::isfinite(s)) slope = std::max(slope, s);
    }
    return slope;
}

// The rounding error bound of each order up to `curve`, along the visited rows: f's own, then
// for each quotient its sources' bounds over the step, plus its own rounding and that of the step.
std::vector<double> noise_bounds(const SampleTable& samples, const GraphRecord& record,
                                 const std::vector<int>& rows, int curve) {
    std::vector<double> x(rows.size());
    std::vector<double> value(rows.size());
    std::vector<double> noise(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        x[k] = samples.rows[rows[k]].x;
        value[k] = recorded_value(record, samples, 0, rows[k]);
    }
    for (std::size_t k = 0; k < rows.size(); ++k)
        noise[k] =
            noise_margin * rounding_unit * (std::abs(value[k]) + std::abs(x[k]) * local_slope(value, x, k));
    for (int order = 1; order <= curve; ++order) {
        std::vector<double> next(rows.size(), not_recorded);
        for (std::size_t k = 1; k < rows.size(); ++k) {
            const double dx = std::abs(x[k] - x[k - 1]);
            const double q = recorded_value(record, samples, order, rows[k]);
            const double widest_x = std::max(std::abs(x[k]), std::abs(x[k - 1]));
            next[k] = (noise[k] + noise[k - 1]) / dx +
                      noise_margin * rounding_unit * std::abs(q) * (1 + 2 * widest_x / dx);
        }
        noise = std::move(next);
    }
    return noise;
}

NodePlace place_of(ColumnShows shows) {
    switch (shows) {
        case ColumnShows::above:
            return NodePlace::above;
        case ColumnShows::below:
            return NodePlace::below;
        case ColumnShows::undefined:
            return NodePlace::undefined;
        default:
            return NodePlace::on;
    }
}

// A value off the window by no more than its rounding error: a flat curve along the window's edge
// must not flicker on and off it.
bool within_noise_of_window(NodePlace place, double value, double noise, const GraphWindow& window) {
    if (!std::isfinite(value)) return false;
    if (place == NodePlace::above) return value - window.max_y <= noise;
    if (place == NodePlace::below) return window.min_y - value <= noise;
    return false;
}

}  // namespace

std::vector<CurveNode> curve_nodes(const SampleTable& samples, const GraphRecord& record, int curve) {
    std::vector<int> rows;
    for (int row = 0; row < sample_rows; ++row)
        if (record.visited[row]) rows.push_back(row);
    const std::vector<double> noise = noise_bounds(samples, record, rows, curve);

    // Where the graph recorded what the curve shows, the curve starts at its first such column;
    // otherwise after the rows its first quotients need, and the window tells where it stands.
    const auto& columns = record.curves[curve].columns;
    const bool recorded =
        std::any_of(columns.begin(), columns.end(), [](ColumnShows c) { return c != ColumnShows::nothing; });
    bool started = false;
    std::vector<CurveNode> nodes;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int row = rows[k];
        const double value = recorded_value(record, samples, curve, row);
        NodePlace place = NodePlace::undefined;
        if (recorded) {
            started = started || columns[row] != ColumnShows::nothing;
            if (!started || (columns[row] == ColumnShows::nothing && std::isnan(value))) continue;
            place = place_of(columns[row]);
        } else {
            if (k < static_cast<std::size_t>(curve)) continue;
            if (!std::isnan(value)) place = place_of(column_shows(value, value_to_row(record.window, value)));
        }
        if (std::isnan(value)) place = NodePlace::undefined;
        if (within_noise_of_window(place, value, noise[k], record.window)) place = NodePlace::on;
        CurveNode node;
        node.row = row;
        node.place = place;
        node.value = place == NodePlace::undefined ? not_recorded : value;
        node.noise = noise[k];
        node.column = row;
        node.x = samples.rows[row].x;
        if (k > 0) {
            const int prev = rows[k - 1];
            node.step = row - prev;
            const double half_stencil = curve / 2.0;
            node.column -= half_stencil * node.step;
            node.x -= half_stencil * (node.x - samples.rows[prev].x);
        }
        nodes.push_back(node);
    }
    return nodes;
}

}  // namespace velmarin
