// The points of interest of a graph, read from the sample table and the graph's record: for f and
// each derivative drawn, where it is zero, has a maximum or a minimum, turns its bending (where the
// next order changes sign), is undefined, and leaves or re-enters the window.
#pragma once

#include <string_view>
#include <vector>

#include "graph/graph_record.h"
#include "graph/sample_table.h"

namespace velmarin {

enum class PointKind {
    zero,
    maximum,
    minimum,
    inflection,
    undefined_from,  // the curve is undefined from here on (to the next point of the curve)
    undefined_to,    // the curve is defined again from here
    leaves_window,   // the curve goes off the window, above or below, here
    enters_window,   // the curve comes back onto the window here
};

struct GraphPoint {
    int curve = 0;  // 0: f, 1 to 4: the derivative of that order
    PointKind kind = PointKind::zero;
    int column = 0;      // the table row nearest the point, 0 to 640
    double x = 0.0;      // the point's x, interpolated where the kind allows
    double value = 0.0;  // the curve's value there (0 at a zero); NaN where undefined

    bool operator==(const GraphPoint&) const = default;
};

// The curve's value at a column as the graph drew it: f from the sample table for curve 0, a
// derivative's quotient for the others; NaN where it has none (not visited, undefined).
double curve_value(const SampleTable& samples, const GraphRecord& record, int curve, int column);

// Every point of interest of the curves the record shows, curve by curve, each in column order,
// each within one column of the exact answer: a derivative's points lie where its quotients
// belong, between the columns they are formed from, not where its line is drawn. A curve's start
// is no point: one that starts off the window or undefined has no point at column 0 for it.
std::vector<GraphPoint> graph_points(const SampleTable& samples, const GraphRecord& record);

// The points of one curve, in column order.
std::vector<GraphPoint> curve_points(const SampleTable& samples, const GraphRecord& record, int curve);

// "zero", "maximum", "minimum", "inflection", "undefined from", "defined from", "leaves window",
// "enters window": the kind as the runner's points file and the page's readout name it.
std::string_view point_kind_name(PointKind kind);

}  // namespace velmarin
