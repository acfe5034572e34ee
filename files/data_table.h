// The last graph as data for a spreadsheet or a plotting program: one CSV row per visited column,
// with f, the four derivatives as drawn and the running integral, blank wherever the graph has no
// true value to give.
#pragma once

#include <ostream>

#include "graph/graph_record.h"
#include "graph/sample_table.h"

namespace velmarin {

inline constexpr const char* data_table_header = "column,x,f,d1,d2,d3,d4,integral";

// The header and the rows, in column order. Numbers are in their shortest form that reads back
// exactly: the integral as the single-precision value it is, everything else as a double.
void write_data_table(std::ostream& out, const SampleTable& samples, const GraphRecord& record);

// Whether the table has rows below its header: only a run that drew a graph visited a column.
bool has_data_rows(const GraphRecord& record);

}  // namespace velmarin
