// The derivative passes: difference quotients of the stored values, order by order, drawn on the
// curve's graph, with sliding tangent lines on the first order when the student asks for them.
#pragma once

#include <string_view>

#include "graph/graph_window.h"
#include "graph/graph_run.h"

namespace velmarin {

// One pass of order 1 to 4 over the visited columns, from the samples of the order below.
// tangents applies to order 1 only.
void derivative_pass(const GraphRun& run, int order, bool tangents);

// The first derivative (with tangents when key is "t"), its label, then the next key.
void plot_first_derivative(const GraphRun& run, std::string_view key);

// Order 2, 3 or 4, its labels, then the next key; returns once leave_graph has run.
void plot_higher_derivative(const GraphRun& run, int order);

// Shows the tangent with world slope q through (i, fy) for a tenth of a second, then restores
// the 41 by 41 square under it.
void flash_tangent(ScreenServices& screen, const GraphWindow& window, double i, double fy, double q);

}  // namespace velmarin
