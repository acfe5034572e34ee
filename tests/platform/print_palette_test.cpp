// The print palette: white paper for the black screen, every colour the program shows a colour of
// its own that stands out on white by WCAG's contrast, and the graph's apart in greyscale.
#include "files/print_palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "graph/graph_colors.h"
#include "platform/display_model.h"
#include "platform/pc_colors.h"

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

// CIE L* of an sRGB colour (D65): how light a black-and-white copier prints it.
double lightness(const Rgb& rgb) {
    const double y = relative_luminance(rgb);
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

// The L* and contrast table of what the graph draws: each colour apart from every other by 10 in
// L*, so that a greyscale copy still tells the curves apart, and standing out on white.
TEST(PrintPalette, WhatTheGraphDrawsStaysApartInGreyscale) {
    constexpr double least_lightness_apart = 10.0;
    const struct Case {
        const char* what;
        int attribute;
        double least;
    } cases[] = {
        {"the frame, its labels and the wait message", graph_color::frame, text_contrast},
        {"the curve and its legend", graph_color::curve, text_contrast},
        {"the first derivative", graph_color::first, shade_contrast},
        {"the second derivative and the running integral", graph_color::second, shade_contrast},
        {"the third derivative and the tangent lines", graph_color::third, shade_contrast},
        {"the fourth derivative and the integral's shading", graph_color::fourth, shade_contrast},
    };
    for (const Case& c : cases) {
        const Rgb rgb = print_color(graph_palette[static_cast<std::size_t>(c.attribute)]);
        EXPECT_GE(contrast_on_paper(rgb), c.least) << c.what;
        for (const Case& other : cases) {
            if (other.attribute == c.attribute) continue;
            const Rgb o = print_color(graph_palette[static_cast<std::size_t>(other.attribute)]);
            EXPECT_GE(std::abs(lightness(rgb) - lightness(o)), least_lightness_apart)
                << c.what << " (L* " << lightness(rgb) << ") against " << other.what << " (L* "
                << lightness(o) << ")";
        }
        // A colour printer still shows a colour, not a grey: the primaries are not all equal.
        EXPECT_FALSE(rgb[0] == rgb[1] && rgb[1] == rgb[2]) << c.what;
    }
}

// A text screen's highlighted entry is a light tint of its background: apart from the paper, and
// every text colour the screens print on it reads by 4.5:1.
TEST(PrintPalette, TintsStandApartFromThePaperUnderDarkText) {
    const struct Case {
        const char* what;
        int background;
        std::vector<int> texts;
    } cases[] = {
        {"the form's highlighted entry", pc_color::blue, {pc_color::yellow}},
        {"black behind any dark text", pc_color::black, {pc_color::white, pc_color::blue, pc_color::red}},
    };
    const std::set<int> shown = shown_colors();
    for (const Case& c : cases) {
        const int tint = print_tint_color(c.background);
        EXPECT_FALSE(shown.contains(tint)) << c.what << ": a tint takes a colour the screen shows";
        const Rgb rgb = print_color(tint);
        EXPECT_GE(lightness(paper) - lightness(rgb), 5.0) << c.what;
        for (const int text : c.texts) {
            const Rgb t = text_color_rgb(text);
            const Rgb ink = print_color(text == pc_color::black ? 63 : display_color_of(t[0], t[1], t[2]));
            EXPECT_GE((relative_luminance(rgb) + 0.05) / (relative_luminance(ink) + 0.05), text_contrast)
                << c.what << ", text colour " << text;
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
    // The colours the program never shows stand out on white as well, should a picture hold one;
    // those that hold the text screens' tints are light on purpose.
    std::set<int> tints;
    for (int t = 0; t < palette_size; ++t) tints.insert(print_tint_color(t));
    for (int c = 1; c < display_colors; ++c) {
        if (shown.contains(c) || tints.contains(c)) continue;
        EXPECT_GE(contrast_on_paper(print_color(c)), text_contrast) << "display colour " << c;
    }
}

}  // namespace
}  // namespace velmarin
