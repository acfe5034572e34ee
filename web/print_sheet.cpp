// The printed page's picture and text: the graph as the runner's --palette print --aspect 4:3
// writes it, and under it the function, window, curves and report, with the points of interest
// when the page asks for an answer key, handed to print.js (velmarinPrint) as the browser prints.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/picture_scale.h"
#include "files/print_picture.h"
#include "web/graph_words.h"
#include "web/screen_text.h"
#include "web/web_screen.h"

namespace velmarin {
namespace {

// clang-format off
EM_JS(void, sheet_show, (const std::uint8_t* rgba, int width, int height, const char* text), {
    velmarinPrint.show(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                       UTF8ToString(text));
});
// clang-format on

constexpr PictureScale sheet_scale{1, true};  // 640 by 480, the monitor's proportions

constexpr std::string_view no_graph_sheet = "No graph is shown: draw one, then print.";
constexpr std::string_view answer_key_heading = "Answer key: points of interest";

bool graph_stands(const Program* program) {
    return program != nullptr && program->shown.screen == ShownScreen::graph && program->record.shown;
}

// Under the picture, from what the graph recorded: the legend, the window and step, the curves
// drawn and the integral's report; then, for the teacher's copy, every curve's points of interest.
std::string sheet_text(const Program* program, bool answer_key) {
    if (!graph_stands(program)) return std::string(no_graph_sheet) + '\n';
    const GraphRecord& record = program->record;
    ScreenView window;
    window.window = record.window;
    std::string text = plain_text(record.legend) + '\n';
    text += window_reading(window);
    text += ", n = ";
    text += spoken_number(record.step);
    text += '\n';
    std::string drawn = "Curves: ";
    for (int curve = 0; curve < curve_count; ++curve) {
        if (!record.curves[static_cast<std::size_t>(curve)].shown) continue;
        if (curve > 0) drawn += ", ";
        drawn += curve == 0 ? std::string("f(x)") : curve_title(record, curve);
    }
    text += drawn + '\n';
    if (record.integral.shown) text += plain_text(record.integral.report) + '\n';
    if (answer_key) {
        text += answer_key_heading;
        text += '\n';
        text += points_in_full(*program);
        text += '\n';
    }
    return text;
}

std::vector<std::uint8_t> rgba_of(const RgbImage& image) {
    std::vector<std::uint8_t> rgba(image.rgb.size() / 3 * 4);
    for (std::size_t p = 0, q = 0; p < image.rgb.size(); p += 3, q += 4) {
        rgba[q] = image.rgb[p];
        rgba[q + 1] = image.rgb[p + 1];
        rgba[q + 2] = image.rgb[p + 2];
        rgba[q + 3] = 255;
    }
    return rgba;
}

}  // namespace
}  // namespace velmarin

extern "C" {

// Called by print.js before the page prints.
// The picture only when a graph stands: a text screen is no worksheet.
EMSCRIPTEN_KEEPALIVE void velmarin_print_sheet(const velmarin::WebScreen* screen, int answer_key) {
    using namespace velmarin;
    const bool graph = graph_stands(screen->program());
    const RgbImage picture = graph ? scale_picture(print_render(screen->model()), sheet_scale) : RgbImage{};
    const std::vector<std::uint8_t> rgba = rgba_of(picture);
    const std::string text = sheet_text(screen->program(), answer_key != 0);
    sheet_show(rgba.data(), picture.width, picture.height, text.c_str());
}

}  // extern "C"
