// The points of interest of the last graph as CSV, for the runner's --points: where f and each
// derivative drawn are zero, turn, bend, are undefined, and leave or re-enter the window.
#pragma once

#include <ostream>

#include "graph/graph_record.h"
#include "graph/sample_table.h"

namespace velmarin {

inline constexpr const char* points_table_header = "curve,kind,x,value";

// The header and one row for each point, curve by curve (f, d1 to d4), each curve's in column
// order; numbers as the data table writes them, the value blank where the curve is undefined.
void write_points_table(std::ostream& out, const SampleTable& samples, const GraphRecord& record);

}  // namespace velmarin
