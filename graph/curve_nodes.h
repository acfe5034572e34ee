// One curve of the graph as the points' search reads it: its values row by row, each placed where
// its quotient belongs, with a bound on its rounding error and where it stands against the window.
#pragma once

#include <vector>

#include "graph/graph_record.h"
#include "graph/sample_table.h"

namespace velmarin {

// Where a node's value stands.
enum class NodePlace { on, above, below, undefined };

struct CurveNode {
    int row = 0;        // the table row the value was formed at
    int step = 0;       // rows back to the row before it, the step of its quotient
    double column = 0;  // the fractional column the value belongs to
    double x = 0;       // the x there
    double value = 0;   // NaN where undefined
    double noise = 0;   // a bound on the rounding error in value
    NodePlace place = NodePlace::on;
};

// The nodes of a curve in row order, from the first row the curve shows on. A quotient of order
// k formed at row i from rows i - k * n to i approximates the derivative at i - k * n / 2, so it
// is placed there: half a column left of where orders 1 and 3 are drawn, where orders 2 and 4 are.
std::vector<CurveNode> curve_nodes(const SampleTable& samples, const GraphRecord& record, int curve);

}  // namespace velmarin
