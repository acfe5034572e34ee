// What the graph screen shows, written by the passes where they draw it: the window and step, each
// curve drawn (f, each derivative order) with its colour and, column by column, whether it was
// drawn, undefined or off the window; the value each derivative order drew at a column; the
// shading and the integral's report; the tangent's column. The program's own passes never read it
// back; the runner's data table and points, and the page's words, readout and tone do.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "graph/graph_window.h"
#include "graph/sample_table.h"

namespace velmarin {

inline constexpr int highest_derivative = 4;

// Marks a column where there is nothing to record.
inline constexpr double not_recorded = std::numeric_limits<double>::quiet_NaN();

using ColumnValues = std::array<double, sample_rows>;

// What one curve shows at one column.
enum class ColumnShows : std::uint8_t {
    nothing,    // not visited, or not drawn there (a derivative's first columns)
    drawn,      // on the window, drawn
    undefined,  // f undefined there, or a quotient formed from an undefined f
    above,      // beyond max y
    below,      // under min y
};

// Curve 0 is f; curves 1 to 4 the derivative orders.
inline constexpr int curve_count = highest_derivative + 1;

struct CurveRecord {
    bool shown = false;  // drawn on this graph
    int color = 0;       // its colour attribute
    std::array<ColumnShows, sample_rows> columns{};
};

// The integral's report on the label row.
struct IntegralRecord {
    bool shown = false;
    float a = 0.0f;
    float b = 0.0f;
    bool undefined = false;
    float value = 0.0f;  // the definite integral from a to b, where defined
    std::string report;  // the label row's text as printed: "Integral from ... is ..."
};

struct GraphRecord {
    GraphWindow window;
    double step = 1.0;   // the pixel step n
    bool shown = false;  // the legend is up: the graph stands, waiting for its keys
    std::string legend;  // the legend row as printed: "f(x) = " and the function text
    std::array<CurveRecord, curve_count> curves{};
    bool shaded = false;  // the integral's shading drawn
    int shading_color = 0;
    IntegralRecord integral;
    int tangent_column = -1;  // the column of the tangent line shown now; -1 when none

    std::array<bool, sample_rows> visited{};
    // Orders 1 to 4 (index 0 unused). formed: the quotient formed at a row, not_recorded where it
    // derives from an undefined f. drawn: the value the order's line passes through at a column.
    std::array<ColumnValues, highest_derivative + 1> formed{};
    std::array<ColumnValues, highest_derivative + 1> drawn{};
    // The running integral, single precision as it was computed, where the run computed it.
    ColumnValues running_integral{};
};

// A new graph on `window` with pixel step `step`: nothing visited, drawn or integrated yet.
inline void start_graph_record(GraphRecord& record, const GraphWindow& window = {}, double step = 1.0) {
    record.window = window;
    record.step = step;
    record.shown = false;
    record.legend.clear();
    for (CurveRecord& curve : record.curves) curve = CurveRecord{};
    record.shaded = false;
    record.shading_color = 0;
    record.integral = IntegralRecord{};
    record.tangent_column = -1;
    record.visited.fill(false);
    for (ColumnValues& values : record.formed) values.fill(not_recorded);
    for (ColumnValues& values : record.drawn) values.fill(not_recorded);
    record.running_integral.fill(not_recorded);
}

// What a curve's value shows at the row r it maps to: on the window, off it above or below, or
// nothing to show (undefined: NaN).
inline ColumnShows column_shows(double value, double r) {
    if (std::isnan(value) || std::isnan(r)) return ColumnShows::undefined;
    if (r < 0) return ColumnShows::above;
    if (r > graph_bottom_row) return ColumnShows::below;
    return ColumnShows::drawn;
}

// The value an order holds at a table row, not_recorded where it derives from an undefined f: f
// itself for order 0, the quotient formed there for the others.
inline double recorded_value(const GraphRecord& record, const SampleTable& samples, int order, int row) {
    if (order > 0) return record.formed[order][row];
    const SampleRow& sample = samples.rows[row];
    return sample.f_undefined ? not_recorded : sample.f_value;
}

// The value the pass of an order reads at a row: that of the order below.
inline double recorded_source(const GraphRecord& record, const SampleTable& samples, int order, int row) {
    return recorded_value(record, samples, order - 1, row);
}

// The quotient q of an order formed at row, from the values at row and prev.
inline void record_quotient(GraphRecord& record, const SampleTable& samples, int order, int row, int prev,
                            double q) {
    const bool from_fallback = std::isnan(recorded_source(record, samples, order, row)) ||
                               std::isnan(recorded_source(record, samples, order, prev));
    record.formed[order][row] = from_fallback ? not_recorded : q;
}

}  // namespace velmarin
