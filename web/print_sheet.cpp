// The printed page's picture and text: the screen as the runner's --palette print --aspect 4:3
// writes it, and under it the graph's legend, what it drew and its points of interest, handed to
// print.js (velmarinPrint) when the browser is about to print.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/picture_scale.h"
#include "files/print_palette.h"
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

// Under the picture: the legend, the derivatives drawn or the integral's report, and the points of
// interest of each curve, from what the graph recorded; nothing when no graph stands.
std::string sheet_text(const Program* program) {
    if (program == nullptr || !program->record.shown) return {};
    const GraphRecord& record = program->record;
    std::string text = plain_text(record.legend) + '\n';
    if (record.integral.shown) {
        std::string report = record.integral.report;
        report.erase(report.find_last_not_of(' ') + 1);
        text += report + '\n';
    } else {
        std::string drawn;
        for (int curve = 1; curve < curve_count; ++curve) {
            if (!record.curves[static_cast<std::size_t>(curve)].shown) continue;
            drawn += (drawn.empty() ? "" : ", ") + curve_title(record, curve);
        }
        if (!drawn.empty()) text += drawn + '\n';
    }
    return text + points_in_full(*program) + '\n';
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
EMSCRIPTEN_KEEPALIVE void velmarin_print_sheet(const velmarin::WebScreen* screen) {
    using namespace velmarin;
    const DisplayModel& model = screen->model();
    const RgbImage picture =
        scale_picture(recolored(model.render(), palette_colors(Palette::print)), sheet_scale);
    const std::vector<std::uint8_t> rgba = rgba_of(picture);
    const std::string text = sheet_text(screen->program());
    sheet_show(rgba.data(), picture.width, picture.height, text.c_str());
}

}  // extern "C"
