// Build-time helper: draws the desktop icon with the program itself. It runs the key file on a
// virtual screen, as velmarin-replay would, cuts a square out of the screen it shows and shrinks
// that square to the icon's size.
//
//   make_icon KEYS LEFT TOP SIDE SIZE ICON.png
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <vector>

#include "files/png_file.h"
#include "platform/key_file.h"
#include "platform/key_script.h"
#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
#include "settings/program.h"

namespace {

using velmarin::RgbImage;

// The screen the key file leads to; false when the file cannot be read or the program does not
// end waiting for a key on what the file drew.
bool draw_screen(const char* keys_path, RgbImage& screen) {
    const velmarin::LoadedKeyFile lesson = velmarin::load_key_file(keys_path);
    if (!lesson.error.empty()) {
        std::cerr << "make_icon: " << lesson.error << '\n';
        return false;
    }
    velmarin::VirtualScreen virtual_screen(velmarin::parse_key_script(lesson.script).keys);
    velmarin::Program program(virtual_screen);
    if (velmarin::run_program(program) != velmarin::ProgramEnd::screen_gone) {
        std::cerr << "make_icon: " << keys_path << " does not end on a waiting screen\n";
        return false;
    }
    screen = virtual_screen.model().render();
    return true;
}

int brightness(const RgbImage& picture, int x, int y) {
    const auto* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    return p[0] + p[1] + p[2];
}

// Every icon pixel stands for a box of screen pixels and takes the brightest of them: the
// curves are one pixel wide on black, and averaging would fade them to almost nothing.
RgbImage shrink(const RgbImage& screen, int left, int top, int side, int size) {
    RgbImage icon{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3)};
    for (int iy = 0; iy < size; ++iy) {
        const int y0 = top + iy * side / size;
        const int y1 = std::max(y0 + 1, top + (iy + 1) * side / size);
        for (int ix = 0; ix < size; ++ix) {
            const int x0 = left + ix * side / size;
            const int x1 = std::max(x0 + 1, left + (ix + 1) * side / size);
            int best_x = x0;
            int best_y = y0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (brightness(screen, x, y) > brightness(screen, best_x, best_y)) {
                        best_x = x;
                        best_y = y;
                    }
            const auto* from = &screen.rgb[(static_cast<std::size_t>(best_y) * screen.width + best_x) * 3];
            std::copy(from, from + 3, &icon.rgb[(static_cast<std::size_t>(iy) * size + ix) * 3]);
        }
    }
    return icon;
}

bool read_int(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    int left = 0;
    int top = 0;
    int side = 0;
    int size = 0;
    if (argc != 7 || !read_int(argv[2], left) || !read_int(argv[3], top) || !read_int(argv[4], side) ||
        !read_int(argv[5], size) || side <= 0 || size <= 0) {
        std::cerr << "usage: make_icon KEYS LEFT TOP SIDE SIZE ICON.png\n";
        return 2;
    }
    RgbImage screen;
    if (!draw_screen(argv[1], screen)) return 1;
    if (left < 0 || top < 0 || left + side > screen.width || top + side > screen.height) {
        std::cerr << "make_icon: the square lies outside the " << screen.width << 'x' << screen.height
                  << " picture\n";
        return 2;
    }
    if (!velmarin::write_png(argv[6], shrink(screen, left, top, side, size))) {
        std::cerr << "make_icon: cannot write " << argv[6] << '\n';
        return 1;
    }
    return 0;
}
