// The tangent's readout, in the text of the graph's own labels ("###.####").
#include "web/tangent_readout.h"

#include <cmath>
#include <cstddef>

#include "graph/graph_window.h"
#include "platform/number_text.h"
#include "web/screen_text.h"

namespace velmarin {

std::string label_number(double x) {
    // The format pads to a fixed width; plain_text takes the padding off.
    return plain_text(formatted_text("###.####", x));
}

std::string tangent_readout(const SampleTable& samples, int column) {
    // Valid columns run from 0 to sample_rows - 1; any other gives an empty readout instead of
    // reading outside the table.
    if (column < 0 || column >= sample_rows) return {};
    const SampleRow& row = samples.rows[static_cast<std::size_t>(column)];
    // An undefined value is named in words, and x and the slope still follow the row.
    const std::string f = row.f_undefined ? "f(x) undefined" : "f(x) = " + label_number(row.f_value);
    return "x = " + label_number(row.x) + "  " + f + "  slope = " + label_number(row.d1);
}

}  // namespace velmarin
