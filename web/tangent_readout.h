// The line under the picture while the tangent lines slide: the current tangent's x, f(x) and
// slope, read from the sample table at its column.
#pragma once

#include <string>

#include "core/plot_state.h"
#include "core/settings.h"
#include "graph/sample_table.h"

namespace velmarin {

// The column of the tangent shown while the first derivative's pass waits: the one after the
// pass's previous column, whose quotient is the pass's last value; -1 when they disagree.
int tangent_column(const PlotState& plot, const SampleTable& samples, const Settings& settings);

// "x = 1.2266  f(x) = 0.9413  slope = 0.3376", each number as the graph's labels write them.
std::string tangent_readout(const SampleTable& samples, int column);

}  // namespace velmarin
