// What the last graph showed beyond the sample table, column by column, for the runner's data
// table: the columns the curve visited, the value each derivative order drew at a column, and the
// running integral. The passes write it as they go; nothing in the program reads it back.
#pragma once

#include <array>
#include <cmath>
#include <limits>

#include "graph/sample_table.h"

namespace velmarin {

inline constexpr int highest_derivative = 4;

// Marks a column where there is nothing to record.
inline constexpr double not_recorded = std::numeric_limits<double>::quiet_NaN();

using ColumnValues = std::array<double, sample_rows>;

struct GraphRecord {
    std::array<bool, sample_rows> visited{};
    // Orders 1 to 4 (index 0 unused). formed: the quotient formed at a row, not_recorded where it
    // derives from an undefined f. drawn: the value the order's line passes through at a column.
    std::array<ColumnValues, highest_derivative + 1> formed{};
    std::array<ColumnValues, highest_derivative + 1> drawn{};
    // The running integral, single precision as it was computed, where the run computed it.
    ColumnValues running_integral{};
};

// A new graph: nothing visited, drawn or integrated yet.
inline void start_graph_record(GraphRecord& record) {
    record.visited.fill(false);
    for (ColumnValues& values : record.formed) values.fill(not_recorded);
    for (ColumnValues& values : record.drawn) values.fill(not_recorded);
    record.running_integral.fill(not_recorded);
}

// The value the pass of an order reads at a row, not_recorded where it derives from an undefined f:
// f itself for order 1, the quotient of the order below for the others.
inline double recorded_source(const GraphRecord& record, const SampleTable& samples, int order, int row) {
    if (order > 1) return record.formed[order - 1][row];
    const SampleRow& sample = samples.rows[row];
    return sample.f_undefined ? not_recorded : sample.f_value;
}

// The quotient q of an order formed at row, from the values at row and prev.
inline void record_quotient(GraphRecord& record, const SampleTable& samples, int order, int row, int prev,
                            double q) {
    const bool from_fallback = std::isnan(recorded_source(record, samples, order, row)) ||
                               std::isnan(recorded_source(record, samples, order, prev));
    record.formed[order][row] = from_fallback ? not_recorded : q;
}

}  // namespace velmarin
