// The print palette: white paper for the black screen, and every colour the program shows a colour
// of its own that stands out on white by WCAG's contrast.
#include "files/print_palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>

#include "graph/graph_colors.h"
#include "platform/display_model.h"

namespace velmarin {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb paper{0xFF, 0xFF, 0xFF};
constexpr double text_contrast = 4.5;   // WCAG AA for text
constexpr double shade_contrast = 3.0;  // WCAG AA for large areas and graphics

// WCAG's relative luminance of an sRGB colour, and its contrast with white paper.
double relative_luminance(const Rgb& rgb) {
    const auto linear = [](std::uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

double contrast_on_paper(const Rgb& rgb) {
    return (relative_luminance(paper) + 0.05) / (relative_luminance(rgb) + 0.05);
}

Rgb print_color(int display_color) {
    return palette_colors(Palette::print)[static_cast<std::size_t>(display_color)];
}

// Every display colour the program can show: the 16 text colours, and the graph palette's.
std::set<int> shown_colors() {
    std::set<int> shown;
    for (int t = 0; t < palette_size; ++t) {
        const Rgb rgb = text_color_rgb(t);
        shown.insert(display_color_of(rgb[0], rgb[1], rgb[2]));
    }
    shown.insert(graph_palette.begin() + 1, graph_palette.end());
    return shown;
}

TEST(PrintPalette, WhatTheGraphDrawsStandsOutOnWhite) {
    const struct Case {
        const char* what;
        int attribute;
        double least;
    } cases[] = {
        {"the frame, its labels and the wait message", graph_color::frame, text_contrast},
        {"the curve and its legend", graph_color::curve, text_contrast},
        {"the first derivative", graph_color::first, text_contrast},
        {"the second derivative and the running integral", graph_color::second, text_contrast},
        {"the third derivative and the tangent lines", graph_color::third, text_contrast},
        {"the fourth derivative and the integral's shading", graph_color::fourth, shade_contrast},
    };
    for (const Case& c : cases) {
        const Rgb rgb = print_color(graph_palette[static_cast<std::size_t>(c.attribute)]);
        EXPECT_GE(contrast_on_paper(rgb), c.least) << c.what;
        // Distinct at a glance from each of the others, not only in its bytes.
        for (const Case& other : cases) {
            if (other.attribute == c.attribute) continue;
            const Rgb o = print_color(graph_palette[static_cast<std::size_t>(other.attribute)]);
            const double distance = std::hypot(rgb[0] - o[0], rgb[1] - o[1], rgb[2] - o[2]);
            EXPECT_GE(distance, 64.0) << c.what << " against " << other.what;
        }
    }
}

// Black is the paper; every other colour shown is one of its own, and only the shading's may be
// lighter than text.
TEST(PrintPalette, EachColourShownHasAPrintColourOfItsOwn) {
    const int shading = graph_palette[graph_color::fourth];
    const std::set<int> shown = shown_colors();
    std::set<Rgb> taken;
    for (const int c : shown) {
        const Rgb rgb = print_color(c);
        EXPECT_TRUE(taken.insert(rgb).second) << "display colour " << c << " shares its print colour";
        if (c == 0) {
            EXPECT_EQ(rgb, paper);
        } else {
            EXPECT_GE(contrast_on_paper(rgb), c == shading ? shade_contrast : text_contrast)
                << "display colour " << c;
        }
    }
    // The colours the program never shows stand out on white as well, should a picture hold one.
    for (int c = 1; c < display_colors; ++c) {
        if (shown.contains(c)) continue;
        EXPECT_GE(contrast_on_paper(print_color(c)), text_contrast) << "display colour " << c;
    }
}

}  // namespace
}  // namespace velmarin
