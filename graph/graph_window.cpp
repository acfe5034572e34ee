// The mapping between world coordinates and the pixels of the graph area.
#include "graph/graph_window.h"

#include <cmath>
#include <limits>

namespace velmarin {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "single-precision results rely on IEEE rounding from double to float");

GraphWindow graph_window(const Settings& s) {
    return {s.min_x, s.max_x, s.min_y, s.max_y};
}

double column_to_x(const GraphWindow& w, double i) {
    return w.min_x + i * (w.max_x - w.min_x) / graph_columns;
}

double value_to_row(const GraphWindow& w, double v) {
    return graph_bottom_row - graph_bottom_row * (v - w.min_y) / (w.max_y - w.min_y);
}

bool row_on_graph(double r) {
    return r >= 0 && r <= graph_bottom_row;
}

float x_to_column(const GraphWindow& w, double x) {
    return to_single(graph_columns * (x - w.min_x) / (w.max_x - w.min_x));
}

float axis_row(const GraphWindow& w) {
    return to_single(graph_bottom_row + graph_bottom_row * w.min_y / (w.max_y - w.min_y));
}

// The 2 is the ratio of the 640 columns to the 320 rows of the graph area.
float slope_to_pixels(const GraphWindow& w, double d) {
    return to_single((w.max_x - w.min_x) * d / 2 / (w.max_y - w.min_y));
}

int sample_row_of(double column) {
    if (!std::isfinite(column)) return -1;
    // nearbyint rounds in the current mode, which this program never changes from
    // round-to-nearest-even: 0.5 goes to row 0, 1.5 and 2.5 to row 2.
    const double rounded = std::nearbyint(column);
    if (rounded < 0 || rounded > graph_columns) return -1;
    return static_cast<int>(rounded);
}

float to_single(double value) {
    return static_cast<float>(value);
}

}  // namespace velmarin
