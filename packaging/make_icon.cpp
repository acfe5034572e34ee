// Build-time helper: turns a screen picture written by velmarin-replay into the desktop icon by
// cutting a square out of it and shrinking that square to the icon's size.
//
//   make_icon SCREEN.png LEFT TOP SIDE SIZE ICON.png
#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
};

bool read_picture(const char* path, Picture& picture) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path) == 0) return false;
    png.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(png.width);
    picture.height = static_cast<int>(png.height);
    picture.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    const bool read = png_image_finish_read(&png, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return read;
}

bool write_picture(const char* path, const Picture& picture) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(picture.width);
    png.height = static_cast<png_uint_32>(picture.height);
    png.format = PNG_FORMAT_RGB;
    const bool written = png_image_write_to_file(&png, path, 0, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return written;
}

int brightness(const Picture& picture, int x, int y) {
    const auto* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
    return p[0] + p[1] + p[2];
}

// Every icon pixel stands for a box of screen pixels and takes the brightest of them: the
// curves are one pixel wide on black, and averaging would fade them to almost nothing.
Picture shrink(const Picture& screen, int left, int top, int side, int size) {
    Picture icon{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3)};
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
        std::cerr << "usage: make_icon SCREEN.png LEFT TOP SIDE SIZE ICON.png\n";
        return 2;
    }
    Picture screen;
    if (!read_picture(argv[1], screen)) {
        std::cerr << "make_icon: cannot read " << argv[1] << '\n';
        return 1;
    }
    if (left < 0 || top < 0 || left + side > screen.width || top + side > screen.height) {
        std::cerr << "make_icon: the square lies outside the " << screen.width << 'x' << screen.height
                  << " picture\n";
        return 2;
    }
    if (!write_picture(argv[6], shrink(screen, left, top, side, size))) {
        std::cerr << "make_icon: cannot write " << argv[6] << '\n';
        return 1;
    }
    return 0;
}
