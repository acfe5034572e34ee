// The points table of the runner's --points, one row a point of graph_points.
#include "files/points_table.h"

#include <array>
#include <string_view>

#include "files/csv_cell.h"
#include "graph/graph_points.h"

namespace velmarin {
namespace {

// As the data table's header names the curves.
constexpr std::array<std::string_view, curve_count> curve_names{"f", "d1", "d2", "d3", "d4"};

}  // namespace

void write_points_table(std::ostream& out, const SampleTable& samples, const GraphRecord& record) {
    out << points_table_header << '\n';
    for (const GraphPoint& point : graph_points(samples, record)) {
        out << curve_names[point.curve] << ',' << point_kind_name(point.kind);
        write_csv_cell(out, point.x);
        write_csv_cell(out, point.value);
        out << '\n';
    }
}

}  // namespace velmarin
