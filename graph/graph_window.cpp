#include "graph/graph_window.h"
namespace velmarin {
GraphWindow graph_window(const Settings& s) { return {s.min_x, s.max_x, s.min_y, s.max_y}; }
double column_to_x(const GraphWindow& w, double i) { return w.min_x + i * (w.max_x - w.min_x) / 640; }
double value_to_row(const GraphWindow& w, double v) { return 320 - 320 * (v - w.min_y) / (w.max_y - w.min_y); }
bool row_on_graph(double r) { return r >= 0 && r <= 320; }
float x_to_column(const GraphWindow& w, double x) { return static_cast<float>(640 * (x - w.min_x) / (w.max_x - w.min_x)); }
float axis_row(const GraphWindow& w) { return static_cast<float>(320 + 320 * w.min_y / (w.max_y - w.min_y)); }
float slope_to_pixels(const GraphWindow& w, double d) { return static_cast<float>((w.max_x - w.min_x) * d / 2 / (w.max_y - w.min_y)); }
int sample_row_of(double) { return 0; }
}  // namespace velmarin
