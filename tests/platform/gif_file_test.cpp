// The GIF writer, read back by giflib's decoder: the palette of the 64 display colours, the loop,
// frames laid over each other with their delays, and the frames it refuses.
#include "files/gif_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_model.h"
#include "support/gif_support.h"

namespace velmarin {
namespace {

using testing::decode_gif;
using testing::GifPlayer;
using testing::StoredGif;

// The sink holds a reference to the string, so the string must outlive the writer; the tests
// declare it first for that reason. Each call appends, which joins the pieces in the order they
// are written.
GifSink into(std::string& bytes) {
    return [&bytes](const std::uint8_t* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
    };
}

// The area is multiplied as int before the cast, so a negative width or height would ask for a
// huge vector; a negative left or top is harmless here.
GifRect filled(int left, int top, int width, int height, std::uint8_t color) {
    return {left, top, width, height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), color)};
}

TEST(GifFile, EveryRenderedColourIsItsDisplayColour) {
    for (int c = 0; c < gif_palette_size; ++c) {
        const auto rgb = display_color_rgb(c);
        EXPECT_EQ(display_color_of(rgb[0], rgb[1], rgb[2]), c);
    }
    // A text colour goes to a display colour index and back, and must return unchanged: equality
    // holds only if the palette contains that exact colour.
    for (int t = 0; t < 16; ++t) {
        const auto rgb = text_color_rgb(t);
        EXPECT_EQ(display_color_rgb(display_color_of(rgb[0], rgb[1], rgb[2])), rgb) << "text colour " << t;
    }
}

TEST(GifFile, FramesComeBackWithTheirPlacesDelaysAndThePalette) {
    std::string bytes;
    GifWriter gif(into(bytes), 40, 30);
    GifRect gradient{5, 6, 8, 8, {}};
    // The 8 by 8 square uses each palette index once, row by row, so the pixel at column x, row y
    // has index 8 * y + x.
    for (int i = 0; i < 64; ++i) gradient.pixels.push_back(static_cast<std::uint8_t>(i));
    ASSERT_TRUE(gif.add_frame(filled(0, 0, 40, 30, 1), 100));
    ASSERT_TRUE(gif.add_frame(gradient, 10));
    // One pixel in the last column and row, 39 + 1 = 40 and 29 + 1 = 30, with the longest delay:
    // the largest values that must still be accepted.
    ASSERT_TRUE(gif.add_frame(filled(39, 29, 1, 1, 63), gif_longest_delay_cs));
    ASSERT_TRUE(gif.finish());

    const StoredGif stored = decode_gif(bytes);
    ASSERT_EQ(stored.error, "");
    EXPECT_EQ(stored.width, 40);
    EXPECT_EQ(stored.height, 30);
    EXPECT_TRUE(stored.loops_for_ever);
    // A wrong size ends the test here, before the loop can index past the palette.
    ASSERT_EQ(stored.palette.size(), 64u);
    for (int c = 0; c < 64; ++c) EXPECT_EQ(stored.palette[static_cast<std::size_t>(c)], display_color_rgb(c));
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");

    struct Expected {
        int left, top, width, height, delay_cs;
    };
    const Expected expected[] = {{0, 0, 40, 30, 100}, {5, 6, 8, 8, 10}, {39, 29, 1, 1, 65535}};
    ASSERT_EQ(stored.frames.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const testing::StoredFrame& f = stored.frames[k];
        EXPECT_EQ(f.left, expected[k].left) << k;
        EXPECT_EQ(f.top, expected[k].top) << k;
        EXPECT_EQ(f.width, expected[k].width) << k;
        EXPECT_EQ(f.height, expected[k].height) << k;
        EXPECT_EQ(f.delay_cs, expected[k].delay_cs) << k;
        // With this disposal a frame stays in place under the next one, which the picture checked
        // below relies on.
        EXPECT_EQ(f.disposal, DISPOSE_DO_NOT) << k;
        EXPECT_FALSE(f.own_palette) << k;
    }
    EXPECT_EQ(stored.frames[1].colors, gradient.pixels);

    GifPlayer player(stored);
    for (std::size_t k = 0; k < 3; ++k) player.lay(k);
    const RgbImage picture = player.picture();
    EXPECT_EQ(testing::pixel_at(picture, 0, 0), display_color_rgb(1));
    EXPECT_EQ(testing::pixel_at(picture, 5 + 7, 6 + 7), display_color_rgb(63));
    // Column 2 of row 0 is index 2; with rows and columns swapped it would be 16.
    EXPECT_EQ(testing::pixel_at(picture, 5 + 2, 6), display_color_rgb(2));
    EXPECT_EQ(testing::pixel_at(picture, 39, 29), display_color_rgb(63));
}

TEST(GifFile, RefusesFramesThatDoNotFitAndSaysSoAtTheEnd) {
    struct Case {
        const char* what;
        GifRect rect;
        int delay_cs;
    };
    // Each case breaks one limit of the 40 by 30 picture or of the delay: 35 + 6 = 41 columns, 29
    // + 2 = 31 rows, 3 colours for 4 pixels, 65536 hundredths of a second.
    const Case cases[] = {
        {"past the right edge", filled(35, 0, 6, 1, 1), 10},
        {"past the bottom", filled(0, 29, 1, 2, 1), 10},
        {"left of the edge", filled(-1, 0, 2, 1, 1), 10},
        {"empty", GifRect{0, 0, 0, 0, {}}, 10},
        {"colours missing", GifRect{0, 0, 2, 2, {1, 2, 3}}, 10},
        {"no delay", filled(0, 0, 1, 1, 1), 0},
        {"a delay too long", filled(0, 0, 1, 1, 1), gif_longest_delay_cs + 1},
    };
    for (const Case& c : cases) {
        std::string bytes;
        GifWriter gif(into(bytes), 40, 30);
        EXPECT_FALSE(gif.add_frame(c.rect, c.delay_cs)) << c.what;
        // This frame is valid by itself, so its refusal can only come from the earlier one. A new
        // writer for each case keeps that state from reaching the next.
        EXPECT_FALSE(gif.add_frame(filled(0, 0, 1, 1, 1), 10)) << c.what << ": the file stays spoilt";
        EXPECT_FALSE(gif.finish()) << c.what;
    }
    std::string bytes;
    // The constructor gives no result to check, so a zero width shows up in add_frame and finish.
    GifWriter no_size(into(bytes), 0, 30);
    EXPECT_FALSE(no_size.add_frame(filled(0, 0, 1, 1, 1), 10));
    EXPECT_FALSE(no_size.finish());
}

}  // namespace
}  // namespace velmarin
