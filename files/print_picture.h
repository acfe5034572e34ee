// The screen as it is printed: a graph recoloured by the print palette, a text screen as dark text
// on white paper whatever its colours, so that a worksheet never spends a page of ink.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display_model.h"

namespace velmarin {

// The display colour of each pixel of the printed screen, row by row, to be coloured by
// palette_colors(Palette::print): on a text screen the background most cells have is the paper,
// any other a tint of its colour (print_tint_color), and the text is its own colour, black's
// printed as white's.
std::vector<std::uint8_t> print_display_colors(const DisplayModel& model);

// The printed screen in the print palette's RGB, at the mode's own size.
RgbImage print_render(const DisplayModel& model);

}  // namespace velmarin
