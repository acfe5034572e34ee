// The screen's palette and the print palette, and pictures recoloured from one to the other. A
// picture keeps every pixel where it was: only the colour of each display colour changes.
#include "files/print_palette.h"

#include <cstddef>

namespace velmarin {
namespace {

struct PrintColor {
    int display_color;
    std::array<std::uint8_t, 3> rgb;
};

// Every display colour the program shows, the 16 text colours and the graph palette's, each a
// colour of its own that stands out on white by 4.5:1 or more (WCAG's contrast). The six colours a
// graph draws keep their hues but lie 10 or more apart in CIE L*, from the frame's near black to
// the shading's 3.1:1, so that a black-and-white copier still tells them apart and a shaded area
// does not drown the curve drawn across it.
constexpr std::array<PrintColor, 22> shown_colors{{
    {0, {0xFF, 0xFF, 0xFF}},   // black: the paper
    {63, {0x00, 0x00, 0x00}},  // white
    {56, {0x40, 0x40, 0x40}},  // dark grey
    {7, {0x70, 0x70, 0x70}},   // light grey
    {1, {0x00, 0x00, 0x8B}},   // blue
    {57, {0x48, 0x48, 0xF0}},  // light blue
    {11, {0x00, 0x3A, 0x8C}},  // azure: the second derivative and the running integral, L* 26
    {3, {0x00, 0x5F, 0x5F}},   // cyan
    {59, {0x00, 0x7F, 0x86}},  // light cyan
    {16, {0x00, 0x3C, 0x00}},  // dark green
    {2, {0x00, 0x64, 0x00}},   // green
    {58, {0x2A, 0x70, 0x60}},  // light green
    {50, {0x00, 0x89, 0x2E}},  // lime: the first derivative, L* 50
    {4, {0x80, 0x00, 0x00}},   // red
    {36, {0x24, 0x00, 0x00}},  // bright red: the frame, its labels, the wait message, L* 3
    {60, {0xD2, 0x3C, 0x50}},  // light red
    {5, {0x6A, 0x00, 0x6A}},   // magenta
    {61, {0xA0, 0x00, 0xA0}},  // light magenta: the third derivative and the tangent lines, L* 38
    {20, {0x7B, 0x3F, 0x00}},  // brown
    {38, {0xEB, 0x6D, 0x00}},  // orange: the fourth derivative and the integral's shading, L* 60
    {54, {0x33, 0x24, 0x00}},  // yellow: the curve and its legend, L* 15
    {62, {0x5C, 0x5C, 0x3A}},  // light yellow
}};

// A display colour the program never shows keeps its screen colour darkened, every primary's
// level 0 to 3 a step of this many: at most 0x6F, which stands out on white by 5:1.
constexpr int dark_level_step = 0x25;
constexpr int screen_level_step = 0x55;

// The tints of the 16 text colours, in text colour order: display colours no screen shows.
constexpr std::array<int, 16> tint_colors{24, 25, 26, 27, 28, 29, 30, 31, 40, 41, 42, 43, 44, 45, 46, 47};
// A tint keeps this many twentieths of the screen colour's distance from white: light enough for
// the darkest inks to read on it by 4.5:1, dark enough to stand out from the paper.
constexpr int tint_share_20ths = 3;

ColorTable screen_table() {
    ColorTable table{};
    for (int c = 0; c < display_colors; ++c) table[static_cast<std::size_t>(c)] = display_color_rgb(c);
    return table;
}

ColorTable print_table() {
    ColorTable table = screen_table();
    for (auto& rgb : table)
        for (std::uint8_t& v : rgb) v = static_cast<std::uint8_t>(v / screen_level_step * dark_level_step);
    for (const PrintColor& shown : shown_colors)
        table[static_cast<std::size_t>(shown.display_color)] = shown.rgb;
    for (int t = 0; t < static_cast<int>(tint_colors.size()); ++t) {
        auto& tint = table[static_cast<std::size_t>(print_tint_color(t))];
        tint = text_color_rgb(t);
        for (std::uint8_t& v : tint) v = static_cast<std::uint8_t>(0xFF - (0xFF - v) * tint_share_20ths / 20);
    }
    return table;
}

// A primary's level 0 to 3 (00, 55, AA, FF), to the nearest.
int level_of(std::uint8_t v) {
    return (v + screen_level_step / 2) / screen_level_step;
}

}  // namespace

std::optional<Palette> palette_named(std::string_view name) {
    if (name == "screen") return Palette::screen;
    if (name == "print") return Palette::print;
    return std::nullopt;
}

const ColorTable& palette_colors(Palette palette) {
    static const ColorTable screen = screen_table();
    static const ColorTable print = print_table();
    return palette == Palette::print ? print : screen;
}

int print_tint_color(int text_color) {
    return tint_colors[static_cast<std::size_t>(text_color & 15)];
}

int display_color_of(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Bits 5, 4, 3 are the weaker red, green, blue and bits 2, 1, 0 the stronger: level = 2 x strong + weak.
    int color = 0;
    int weak_bit = 5;
    for (const std::uint8_t v : {r, g, b}) {
        const int level = level_of(v);
        color |= (level & 1) << weak_bit;
        color |= (level >> 1) << (weak_bit - 3);
        --weak_bit;
    }
    return color;
}

RgbImage recolored(RgbImage out, const ColorTable& colors) {
    for (std::size_t i = 0; i + 3 <= out.rgb.size(); i += 3) {
        const auto& rgb =
            colors[static_cast<std::size_t>(display_color_of(out.rgb[i], out.rgb[i + 1], out.rgb[i + 2]))];
        out.rgb[i] = rgb[0];
        out.rgb[i + 1] = rgb[1];
        out.rgb[i + 2] = rgb[2];
    }
    return out;
}

}  // namespace velmarin
