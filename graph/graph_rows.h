// The text rows under the graph area: the legend, and below it the derivatives' labels or the
// integral's report. The graph writes them; the page's screen text reads them back.
#pragma once

namespace velmarin {

inline constexpr int legend_row = 23;  // "f(x) = " and the function text
inline constexpr int label_row = 24;   // the derivatives' labels, or the integral's report

}  // namespace velmarin
