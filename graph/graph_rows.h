// The text rows under the graph area: the legend, and below it the derivatives' labels or the
// integral's report. The graph writes them and records what they say.
#pragma once

#include <array>
#include <string_view>

namespace velmarin {

inline constexpr int legend_row = 23;  // "f(x) = " and the function text
inline constexpr int label_row = 24;   // the derivatives' labels, or the integral's report

inline constexpr std::string_view legend_start = "f(x) = ";

// Each derivative order's name, as its label reads once the graph shows it; index 0 unused.
inline constexpr std::array<std::string_view, 5> derivative_names{"", "1st derivative", "2nd derivative",
                                                                  "3rd derivative", "4th derivative"};

}  // namespace velmarin
