// The colours the runner's pictures are written in: the screen's own display colours, or the
// print palette, in which the black screen is white paper and every other colour a dark one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/display_model.h"

namespace velmarin {

inline constexpr int display_colors = 64;  // numbered as the display numbers them

// An RGB for each display colour.
using ColorTable = std::array<std::array<std::uint8_t, 3>, display_colors>;

enum class Palette { screen, print };

// The palette of a name: "screen" or "print"; nothing for any other name.
std::optional<Palette> palette_named(std::string_view name);

// The RGB each display colour takes in a palette: display_color_rgb for the screen's.
const ColorTable& palette_colors(Palette palette);

// A text screen in print is dark text on white paper; a background other than the screen's own
// (the form's highlighted entry) is a light tint of its colour, which the print palette holds in a
// display colour the program never shows. The display colour of the tint of each text colour 0 to 15.
int print_tint_color(int text_color);

// The display colour, 0 to 63, nearest to an RGB colour: exactly the colour for every RGB the
// screen renders, the 16 text colours among them.
int display_color_of(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A picture rendered by the display with each of its colours replaced by the palette's.
RgbImage recolored(RgbImage image, const ColorTable& colors);

}  // namespace velmarin
