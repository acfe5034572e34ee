// Printed pictures of the screen: the graph's pixels keep their display colours, and a text screen's
// cells are read back from the display to tell each pixel's background from its text.
#include "files/print_picture.h"

#include <array>
#include <cstddef>

#include "files/print_palette.h"

namespace velmarin {
namespace {

constexpr int black = 0;
constexpr int white = 63;  // black on paper

int display_color_at(const RgbImage& image, std::size_t pixel) {
    const std::uint8_t* rgb = image.rgb.data() + pixel * 3;
    return display_color_of(rgb[0], rgb[1], rgb[2]);
}

int text_display_color(int text_color) {
    const std::array<std::uint8_t, 3> rgb = text_color_rgb(text_color);
    return display_color_of(rgb[0], rgb[1], rgb[2]);
}

// The background most cells of the text screen have: the screen's own, which becomes the paper.
int paper_background(const DisplayModel& model) {
    std::array<int, palette_size> cells{};
    for (int row = 1; row <= text_rows; ++row)
        for (int col = 1; col <= text_columns; ++col)
            ++cells[static_cast<std::size_t>(model.cell(row, col).bg & 15)];
    int paper = 0;
    for (int c = 1; c < palette_size; ++c)
        if (cells[static_cast<std::size_t>(c)] > cells[static_cast<std::size_t>(paper)]) paper = c;
    return paper;
}

// Each pixel of a cell in its cell's background colour is paper or tint; every other one (the
// glyph, the cursor) is text.
void print_text_cells(const DisplayModel& model, const RgbImage& image, std::vector<std::uint8_t>& colors) {
    const int paper = paper_background(model);
    for (int row = 1; row <= text_rows; ++row) {
        for (int col = 1; col <= text_columns; ++col) {
            const TextCell& cell = model.cell(row, col);
            const int background = text_display_color(cell.bg);
            const int printed_background = (cell.bg & 15) == paper ? black : print_tint_color(cell.bg);
            for (int y = (row - 1) * cell_height_px; y < row * cell_height_px; ++y) {
                for (int x = (col - 1) * cell_width_px; x < col * cell_width_px; ++x) {
                    const auto pixel = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                       static_cast<std::size_t>(x);
                    const int shown = colors[pixel];
                    colors[pixel] = static_cast<std::uint8_t>(
                        shown == background ? printed_background : (shown == black ? white : shown));
                }
            }
        }
    }
}

}  // namespace

std::vector<std::uint8_t> print_display_colors(const DisplayModel& model) {
    const RgbImage image = model.render();
    std::vector<std::uint8_t> colors(static_cast<std::size_t>(image.width) *
                                     static_cast<std::size_t>(image.height));
    for (std::size_t p = 0; p < colors.size(); ++p)
        colors[p] = static_cast<std::uint8_t>(display_color_at(image, p));
    if (model.mode() == text_mode) print_text_cells(model, image, colors);
    return colors;
}

RgbImage print_render(const DisplayModel& model) {
    const std::vector<std::uint8_t> colors = print_display_colors(model);
    const ColorTable& table = palette_colors(Palette::print);
    RgbImage out{model.width_px(), model.height_px(), {}};
    out.rgb.reserve(colors.size() * 3);
    for (const std::uint8_t c : colors) out.rgb.insert(out.rgb.end(), table[c].begin(), table[c].end());
    return out;
}

}  // namespace velmarin
