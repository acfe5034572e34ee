// What each curve of the graph shows, in words for the live region: where it stays off the window
// or is undefined, its points of interest, and for a derivative where its zeros meet the turns of
// the curve below it. Read from the graph's record and the sample table, never from the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/program.h"

namespace velmarin {

// The live region's sentence is cut after this many characters, at a list's end.
inline constexpr std::size_t news_length_cap = 240;

// "f(x) = sin x" for curve 0, "1st derivative" for the others.
std::string curve_title(const GraphRecord& record, int curve);

// How the curve stands against the window when it is not simply drawn: "above the window
// everywhere, at 10", "leaves the window above near 0.5, back near 0.8", "undefined near 0"; "" when
// nothing is to be said.
std::string whereabouts(const SampleTable& samples, const GraphRecord& record, int curve);

// The curve just drawn, in one sentence capped at news_length_cap: its whereabouts and points,
// "zeros near 0, 3.1416, 6.2832; maximum 1 near 1.5708; minimum -1 near 4.7124"; for a derivative
// the link to the curve below: "zeros near 1.5708 and 4.7124, where f has its maximum and its
// minimum". "" when there is nothing to say.
std::string curve_news(const Program& program, int curve);

// Said for Alt+H when the curve has no column on the window: "Nothing to hear: the 1st derivative
// is above the window everywhere, at 10."
std::string nothing_to_hear(const Program& program, int curve);

// Every curve's points, in full: the answer when the student asks for them.
std::string points_in_full(const Program& program);

// "f", "f'", "f''": how a curve is written in formulas.
std::string curve_symbol(int curve);

// A point's number: the graph labels' digits without trailing zeros ("3.1416", "0", "-1").
std::string point_number(double x);

}  // namespace velmarin
