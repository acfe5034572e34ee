// The line under the picture while the tangent lines slide: the current tangent's x, f(x) and
// slope, read from the sample table at its column.
#pragma once

#include <string>

#include "graph/sample_table.h"

namespace velmarin {

// A number as the graph's labels write it ("###.####"), blanks run together: "1.5708".
std::string label_number(double x);

// "x = 1.2266  f(x) = 0.9413  slope = 0.3376", each number as the graph's labels write them.
std::string tangent_readout(const SampleTable& samples, int column);

}  // namespace velmarin
