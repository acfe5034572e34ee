// The graph area (columns 0 to 640, rows 0 to 320) and the mapping between world and pixels.
#pragma once

#include "core/settings.h"

namespace velmarin {

inline constexpr int graph_columns = 640;        // column steps across the window; column 640 is off screen
inline constexpr int graph_bottom_row = 320;     // 2 * (7 * 349 - 43) / 15, from the screen's last row
inline constexpr int graph_middle_row = 160;     // (7 * 349 - 43) / 15
inline constexpr int graph_middle_column = 320;  // (639 + 1) / 2
inline constexpr int graph_right_edge = 639;     // the screen's last pixel column

struct GraphWindow {
    double min_x = 0.0;
    double max_x = 1.0;
    double min_y = 0.0;
    double max_y = 1.0;

    bool operator==(const GraphWindow&) const = default;
};

GraphWindow graph_window(const Settings& settings);

double column_to_x(const GraphWindow& w, double i);
double value_to_row(const GraphWindow& w, double v);
bool row_on_graph(double r);                            // false for NaN
float x_to_column(const GraphWindow& w, double x);      // fractional column, single precision
float axis_row(const GraphWindow& w);                   // row of y = 0, single precision
float slope_to_pixels(const GraphWindow& w, double d);  // rows per column, upwards positive

// The table row a pass addresses for a column: rounded half to even. Outside 0 to 640: -1.
int sample_row_of(double column);

// A double rounded to the nearest single-precision value; beyond the float range it becomes
// an infinity, as IEEE rounding does.
float to_single(double value);

}  // namespace velmarin
