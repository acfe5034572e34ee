// Integral mode: shading from a to b, the running integral and the reported value.
#pragma once

#include "graph/graph_run.h"

namespace velmarin {

// Runs after the curve, then waits for a key and leaves the graph whatever the key.
void integrate(const GraphRun& run);

}  // namespace velmarin
