// The graph palette and the colour attributes of what the graph screen draws.
#pragma once

#include <array>

namespace velmarin {

// Display colour (6 bits: weaker red, green, blue in bits 5 to 3, stronger in bits 2 to 0) of
// attributes 1 to 15; attribute 0 keeps the default black. Index 0 is unused.
inline constexpr std::array<int, 16> graph_palette = {0,  4,  16, 1,  5,  20, 56, 7,
                                                      36, 60, 38, 54, 50, 11, 61, 63};

namespace graph_color {
inline constexpr int frame = 8;     // wait message, frame, ticks, labels
inline constexpr int fourth = 10;   // fourth derivative; integral shading
inline constexpr int curve = 11;    // curve and legend
inline constexpr int first = 12;    // first derivative
inline constexpr int second = 13;   // second derivative; running integral
inline constexpr int third = 14;    // third derivative
inline constexpr int tangent = 14;  // tangent lines
}  // namespace graph_color

}  // namespace velmarin
