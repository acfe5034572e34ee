// Build-time helper: the site's narrow (portrait) screenshot for the install dialogs. A picture of
// the runner is always wider than tall, so this one stacks the screens that key files lead to.
//
//   make_screenshot SCALE OUT.png KEYS...   (each screen SCALE times, 4:3, top to bottom)
#include <charconv>
#include <iostream>
#include <string_view>

#include "files/picture_scale.h"
#include "files/png_file.h"
#include "platform/key_file.h"
#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
#include "settings/program.h"

namespace {

using velmarin::RgbImage;

// The screen the key file leads to, as velmarin-replay --png draws it; false when the file cannot
// be read or the program does not end waiting for a key.
bool draw_screen(const char* keys_path, RgbImage& screen) {
    const velmarin::LoadedKeyFile lesson = velmarin::load_key_file(keys_path);
    if (!lesson.error.empty()) {
        std::cerr << "make_screenshot: " << lesson.error << '\n';
        return false;
    }
    velmarin::VirtualScreen virtual_screen(velmarin::parse_key_script(lesson.script).keys);
    velmarin::Program program(virtual_screen);
    if (velmarin::run_program(program) != velmarin::ProgramEnd::screen_gone) {
        std::cerr << "make_screenshot: " << keys_path << " does not end on a waiting screen\n";
        return false;
    }
    screen = virtual_screen.model().render();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int factor = 0;
    const std::string_view scale_text = argc > 1 ? argv[1] : "";
    const auto [end, error] =
        std::from_chars(scale_text.data(), scale_text.data() + scale_text.size(), factor);
    if (argc < 4 || error != std::errc{} || end != scale_text.data() + scale_text.size() || factor < 1 ||
        factor > velmarin::max_picture_scale) {
        std::cerr << "usage: make_screenshot SCALE OUT.png KEYS...\n";
        return 2;
    }
    RgbImage stacked;
    for (int i = 3; i < argc; ++i) {
        RgbImage screen;
        if (!draw_screen(argv[i], screen)) return 1;
        const RgbImage part = velmarin::scale_picture(screen, {factor, true});
        stacked.width = part.width;
        stacked.height += part.height;
        stacked.rgb.insert(stacked.rgb.end(), part.rgb.begin(), part.rgb.end());
    }
    if (!velmarin::write_png(argv[2], stacked)) {
        std::cerr << "make_screenshot: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
