// The curve: one evaluation per visited column into the sample table, then the key that decides
// between the derivatives, the integral and the way back to the form.
#pragma once

#include <string_view>

#include "graph/graph_run.h"

namespace velmarin {

// The curve pass, the legend, one key and what it leads to; returns once leave_graph has run.
void plot_curve(const GraphRun& run);

// Evaluates f at columns 0, n, 2n, ... up to 640, fills their sample rows and draws the curve.
// n is pixel_step, which the main flow keeps within 0 < n <= 320; below 1 the curve is drawn at
// every nth column and the table filled from the whole columns, each at its own x.
void curve_pass(const GraphRun& run);

// "f(x) = " and the translator input on row 23, in the curve's colour.
void show_legend(ScreenServices& screen, GraphRecord& record, std::string_view translator_input);

}  // namespace velmarin
