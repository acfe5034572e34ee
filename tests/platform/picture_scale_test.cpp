// Pictures for print: the sizes of --scale and --aspect 4:3, whole pixels repeated and never
// blended, and the rows of a 4:3 picture taken from the nearest screen row.
#include "files/picture_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace velmarin {
namespace {

TEST(PictureScale, Sizes) {
    struct Case {
        PictureScale scale;
        int width, height;
        int out_width, out_height;
    };
    const Case cases[] = {
        {{1, false}, 640, 350, 640, 350},   {{2, false}, 640, 350, 1280, 700},
        {{8, false}, 640, 350, 5120, 2800}, {{1, true}, 640, 350, 640, 480},
        {{2, true}, 640, 350, 1280, 960},   {{8, true}, 640, 350, 5120, 3840},
        {{3, true}, 640, 200, 1920, 1440},  // mode 2's 200 rows fill the same 4:3 picture
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaled_width(c.scale, c.width), c.out_width) << c.scale.factor;
        EXPECT_EQ(scaled_height(c.scale, c.width, c.height), c.out_height) << c.scale.factor;
    }
    EXPECT_TRUE(is_plain({1, false}));
    EXPECT_FALSE(is_plain({2, false}));
    EXPECT_FALSE(is_plain({1, true}));
}

// Every output row shows the source row nearest to it, the rows in order, none left out, and
// first_output_row is where each source row begins.
TEST(PictureScale, EachOutputRowShowsTheNearestSourceRow) {
    struct Case {
        int source, output;
    };
    const Case cases[] = {{350, 480}, {350, 960}, {350, 3840}, {350, 700}, {200, 480}, {350, 350}, {7, 13}};
    for (const Case& c : cases) {
        int previous = 0;
        for (int y = 0; y < c.output; ++y) {
            const int s = source_row(y, c.source, c.output);
            const double middle = (y + 0.5) * c.source / c.output;
            EXPECT_LE(std::abs(middle - (s + 0.5)), 0.5) << c.source << " to " << c.output << ", row " << y;
            EXPECT_TRUE(s == previous || s == previous + 1)
                << c.source << " to " << c.output << ", row " << y;
            if (y == 0 || s != previous) {
                EXPECT_EQ(first_output_row(s, c.source, c.output), y) << s;
            }
            previous = s;
        }
        EXPECT_EQ(previous, c.source - 1);
        EXPECT_EQ(first_output_row(c.source, c.source, c.output), c.output);
    }
}

RgbImage noise(int width, int height) {
    std::mt19937 random(7);
    RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (std::uint8_t& byte : image.rgb) byte = static_cast<std::uint8_t>(random());
    return image;
}

std::array<std::uint8_t, 3> at(const RgbImage& image, int x, int y) {
    const auto i = static_cast<std::size_t>(y * image.width + x) * 3;
    return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

// One picture at every combination: each output pixel is exactly one screen pixel's colour, the
// one K columns wide and at the nearest row, so nothing is blurred.
TEST(PictureScale, EveryOutputPixelRepeatsOneScreenPixel) {
    const RgbImage screen = noise(640, 350);
    for (const PictureScale scale : {PictureScale{1, false}, PictureScale{2, false}, PictureScale{1, true},
                                     PictureScale{2, true}, PictureScale{3, true}}) {
        const RgbImage out = scale_picture(screen, scale);
        ASSERT_EQ(out.width, scaled_width(scale, 640));
        ASSERT_EQ(out.height, scaled_height(scale, 640, 350));
        ASSERT_EQ(out.rgb.size(), static_cast<std::size_t>(out.width) * out.height * 3);
        for (int y = 0; y < out.height; ++y) {
            const int s = source_row(y, 350, out.height);
            for (int x = 0; x < out.width; ++x)
                ASSERT_EQ(at(out, x, y), at(screen, x / scale.factor, s))
                    << "scale " << scale.factor << (scale.four_by_three ? " 4:3" : "") << " at " << x << ","
                    << y;
        }
    }
    EXPECT_EQ(scale_picture(screen, {1, false}).rgb, screen.rgb);
}

// A rectangle enlarged alone is the same part of the whole picture enlarged: the animation's
// frames and the print picture show the same pixels.
TEST(PictureScale, ARectangleIsItsPartOfTheWholePicture) {
    std::mt19937 random(3);
    const int width = 64, height = 35;
    std::vector<std::uint8_t> source(static_cast<std::size_t>(width * height));
    for (std::uint8_t& p : source) p = static_cast<std::uint8_t>(random() % 64);
    RgbImage as_rgb{width, height, {}};
    for (const std::uint8_t p : source) as_rgb.rgb.insert(as_rgb.rgb.end(), {p, p, p});

    struct Case {
        int x0, y0, x1, y1;
    };
    const Case rects[] = {
        {0, 0, width, height}, {3, 4, 10, 5}, {63, 34, 64, 35}, {20, 0, 41, 35}, {0, 17, 1, 18}};
    for (const PictureScale scale : {PictureScale{1, false}, PictureScale{3, false}, PictureScale{2, true}}) {
        const RgbImage whole = scale_picture(as_rgb, scale);
        for (const Case& r : rects) {
            const PixelBlock part = scale_rect(source, width, height, r.x0, r.y0, r.x1, r.y1, scale);
            EXPECT_EQ(part.left, r.x0 * scale.factor);
            EXPECT_EQ(part.width, (r.x1 - r.x0) * scale.factor);
            EXPECT_EQ(part.top, first_output_row(r.y0, height, whole.height));
            EXPECT_EQ(part.top + part.height, first_output_row(r.y1, height, whole.height));
            for (int y = 0; y < part.height; ++y)
                for (int x = 0; x < part.width; ++x)
                    ASSERT_EQ(part.pixels[static_cast<std::size_t>(y * part.width + x)],
                              at(whole, part.left + x, part.top + y)[0])
                        << r.x0 << "," << r.y0 << " at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace velmarin
