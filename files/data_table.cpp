// The data table of the runner's --data. A cell stays blank where f is undefined, where a
// derivative was not drawn at the column or derives from a fallback value, where no running
// integral was computed, and for infinities, which no spreadsheet reads as numbers.
#include "files/data_table.h"

#include <algorithm>

#include "files/csv_cell.h"

namespace velmarin {

void write_data_table(std::ostream& out, const SampleTable& samples, const GraphRecord& record) {
    out << data_table_header << '\n';
    for (int column = 0; column < sample_rows; ++column) {
        if (!record.visited[column]) continue;
        const SampleRow& row = samples.rows[column];
        out << column;
        write_csv_cell(out, row.x);
        write_csv_cell(out, row.f_undefined ? not_recorded : row.f_value);
        for (int order = 1; order <= highest_derivative; ++order)
            write_csv_cell(out, record.drawn[order][column]);
        // Recorded from a float, so the float gives its shortest exact text.
        write_csv_cell(out, static_cast<float>(record.running_integral[column]));
        out << '\n';
    }
}

bool has_data_rows(const GraphRecord& record) {
    return std::ranges::any_of(record.visited, [](bool visited) { return visited; });
}

}  // namespace velmarin
