// The animation of a run: frames merged where the picture did not change, only the changed
// rectangle stored, delays in whole centiseconds from the running time, and the recorder that
// takes a picture at each wait of the program.
#include "files/animation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/animation_recorder.h"
#include "platform/virtual_screen.h"
#include "support/gif_support.h"

namespace velmarin {
namespace {

using testing::decode_gif;
using testing::GifPlayer;
using testing::StoredGif;

constexpr int w = 16;
constexpr int h = 10;

ColorPicture plain(std::uint8_t color, int height = h) {
    return {w, height, std::vector<std::uint8_t>(static_cast<std::size_t>(w * height), color)};
}

ColorPicture with_block(ColorPicture picture, int x0, int y0, int x1, int y1, std::uint8_t color) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) picture.colors[static_cast<std::size_t>(y * picture.width + x)] = color;
    return picture;
}

RgbImage rgb_of(const ColorPicture& picture) {
    RgbImage image{picture.width, picture.height, {}};
    for (const std::uint8_t c : picture.colors) {
        const auto rgb = display_color_rgb(c);
        image.rgb.insert(image.rgb.end(), rgb.begin(), rgb.end());
    }
    return image;
}

// The picture is borrowed from the test's own, so a table of cases holds no copies of it.
struct Shown {
    std::reference_wrapper<const ColorPicture> picture;
    double hold_s;
};

// The animation of the pictures, each held as given, with the last one given to end().
StoredGif animate(const std::vector<Shown>& shown, const Shown& last, const PictureScale& scale = {}) {
    std::string bytes;
    GifWriter gif(
        [&bytes](const std::uint8_t* d, std::size_t n) { bytes.append(reinterpret_cast<const char*>(d), n); },
        scaled_width(scale, w), scaled_height(scale, w, h));
    Animation animation(gif, w, h, scale);
    for (const Shown& s : shown) animation.show(s.picture, s.hold_s);
    EXPECT_TRUE(animation.end(last.picture, last.hold_s));
    return decode_gif(bytes);
}

struct FrameShape {
    int left, top, width, height, delay_cs;
};

void expect_frames(const StoredGif& gif, const std::vector<FrameShape>& expected, const char* what) {
    ASSERT_EQ(gif.error, "") << what;
    ASSERT_EQ(gif.frames.size(), expected.size()) << what;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const testing::StoredFrame& f = gif.frames[k];
        EXPECT_EQ(f.left, expected[k].left) << what << " frame " << k;
        EXPECT_EQ(f.top, expected[k].top) << what << " frame " << k;
        EXPECT_EQ(f.width, expected[k].width) << what << " frame " << k;
        EXPECT_EQ(f.height, expected[k].height) << what << " frame " << k;
        EXPECT_EQ(f.delay_cs, expected[k].delay_cs) << what << " frame " << k;
    }
}

TEST(Animation, FramesMergeStoreTheChangedRectangleAndTakeTheirTimeFromTheClock) {
    const ColorPicture a = plain(1);
    const ColorPicture b = with_block(a, 3, 2, 6, 4, 14);    // a block appears
    const ColorPicture c = with_block(b, 10, 7, 11, 8, 60);  // and a pixel far from it
    struct Case {
        const char* what;
        std::vector<Shown> shown;
        Shown last;
        std::vector<FrameShape> frames;
    };
    const Case cases[] = {
        {"unchanged pictures merge, however they were held",
         {{a, 1.0}, {a, 0.1}, {b, 0.1}, {b, 0.1}},
         {a, 1.0},
         {{0, 0, w, h, 110}, {3, 2, 3, 2, 20}, {3, 2, 3, 2, 100}}},
        {"the rectangle spans every change",
         {{a, 1.0}, {c, 0.1}},
         {c, 1.0},
         {{0, 0, w, h, 100}, {3, 2, 8, 6, 10}}},
        {"tenths of a second are ten centiseconds each, ten times over",
         {{a, 0.1}, {b, 0.1}, {a, 0.1}, {b, 0.1}, {a, 0.1}, {b, 0.1}, {a, 0.1}, {b, 0.1}, {a, 0.1}, {b, 0.1}},
         {b, 0.0},
         {{0, 0, w, h, 10},
          {3, 2, 3, 2, 10},
          {3, 2, 3, 2, 10},
          {3, 2, 3, 2, 10},
          {3, 2, 3, 2, 10},
          {3, 2, 3, 2, 10},
          {3, 2, 3, 2, 10},
          {3, 2, 3, 2, 10},
          {3, 2, 3, 2, 10},
          {3, 2, 3, 2, 10}}},
        {"a picture too short to see is left out, and the next frame covers its change too",
         {{a, 1.0}, {b, 0.004}, {c, 0.5}},
         {c, 0.0},
         {{0, 0, w, h, 100}, {3, 2, 8, 6, 50}}},
        {"a picture that comes back after one too short to see keeps its time in one pixel",
         {{a, 1.0}, {b, 0.004}, {a, 0.5}},
         {a, 0.0},
         {{0, 0, w, h, 100}, {0, 0, 1, 1, 50}}},
        {"a hold longer than a frame's delay goes on in frames of one pixel",
         {{a, 1000.0}},
         {a, 1.0},
         {{0, 0, w, h, 65535}, {0, 0, 1, 1, 34465}}},
        {"the picture the run ended on is held when it is new",
         {{a, 1.0}},
         {b, 1.0},
         {{0, 0, w, h, 100}, {3, 2, 3, 2, 100}}},
        {"nothing shown: the end picture is the whole animation", {}, {b, 2.0}, {{0, 0, w, h, 200}}},
        {"the last frame is held even when its wait was too short to see",
         {{a, 1.0}, {b, 0.001}},
         {b, 0.0},
         {{0, 0, w, h, 100}, {3, 2, 3, 2, 1}}},
    };
    for (const Case& one : cases) expect_frames(animate(one.shown, one.last), one.frames, one.what);
}

// Played back, every frame shows exactly the picture that was shown, at every scale.
TEST(Animation, PlayedBackEachFrameIsThePictureShownEnlarged) {
    const ColorPicture a = plain(1);
    const ColorPicture b = with_block(a, 3, 2, 6, 4, 14);
    const ColorPicture c = with_block(with_block(b, 0, 9, 16, 10, 60), 15, 0, 16, 1, 7);
    const std::vector<ColorPicture> pictures{a, b, c, b, a};
    for (const PictureScale scale : {PictureScale{1, false}, PictureScale{3, false}, PictureScale{2, true}}) {
        std::vector<Shown> shown;
        for (const ColorPicture& p : pictures) shown.push_back({p, 0.1});
        const StoredGif gif = animate(shown, {a, 0.0}, scale);
        ASSERT_EQ(gif.error, "");
        ASSERT_EQ(gif.width, scaled_width(scale, w));
        ASSERT_EQ(gif.height, scaled_height(scale, w, h));
        ASSERT_EQ(gif.frames.size(), pictures.size());
        GifPlayer player(gif);
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            player.lay(k);
            EXPECT_EQ(player.picture().rgb, scale_picture(rgb_of(pictures[k]), scale).rgb)
                << "scale " << scale.factor << (scale.four_by_three ? " 4:3" : "") << ", frame " << k;
        }
    }
}

// Mode 2's 200 rows, between two 350-row screens, are stretched to the screen's rows.
TEST(Animation, APictureOfOtherRowsIsStretchedToTheScreen) {
    const ColorPicture full = plain(1);
    ColorPicture half = plain(1, h / 2);
    half = with_block(half, 0, 0, w, 1, 15);  // its first row, stretched over two
    const StoredGif gif = animate({{full, 1.0}, {half, 1.0}}, {half, 0.0});
    expect_frames(gif, {{0, 0, w, h, 100}, {0, 0, w, 2, 100}}, "stretched");
}

// The recorder on a virtual screen: a picture at each key the program waits for and at each
// timed wait, none before the key of from_key, and the picture the run ended on.
class PollingScreen : public VirtualScreen {
public:
    using VirtualScreen::VirtualScreen;
    // Two empty answers before each key, as a window gives them while nobody types.
    std::string read_key() override {
        if (empty_polls_ == 0) at_waits.push_back(model_.render());
        if (empty_polls_ < 2) {
            ++empty_polls_;
            return {};
        }
        empty_polls_ = 0;
        return VirtualScreen::read_key();
    }

    void wait_seconds(double seconds) override {
        at_waits.push_back(model_.render());
        VirtualScreen::wait_seconds(seconds);
    }

    std::vector<RgbImage> at_waits;  // the screen at the start of each wait

private:
    int empty_polls_ = 0;
};

StoredGif record(const AnimationTiming& timing, std::vector<RgbImage>* at_waits = nullptr,
                 bool* overran = nullptr) {
    PollingScreen screen({"a", "b"});
    std::string bytes;
    GifWriter gif(
        [&bytes](const std::uint8_t* d, std::size_t n) { bytes.append(reinterpret_cast<const char*>(d), n); },
        640, 350);
    Animation animation(gif, 640, 350, {});
    AnimationRecorder recorder(screen, screen.model(), animation, timing);
    ScreenServices& program = recorder;
    program.set_mode(9);
    program.draw_line(0, 0, 10, 0, 15);
    EXPECT_EQ(wait_for_key(program), "a");  // the title: one frame for the key, polls and all
    for (int k = 0; k < 3; ++k) {           // three tangents, a tenth of a second each
        const PixelRect under = program.save_rect(100, 100, 140, 140);
        program.draw_line(100 + 10 * k, 100, 140, 140, 14);
        program.wait_seconds(0.1);
        program.restore_rect(100, 100, under);
    }
    program.draw_line(0, 300, 639, 300, 12);
    EXPECT_EQ(wait_for_key(program), "b");
    program.draw_line(0, 200, 639, 200, 13);
    EXPECT_THROW(wait_for_key(program), ScreenGone);  // the script is used up
    const bool ended = recorder.end_of_run(true);
    EXPECT_EQ(ended, !recorder.overran());
    if (at_waits != nullptr) *at_waits = screen.at_waits;
    if (overran != nullptr) *overran = recorder.overran();
    return decode_gif(bytes);
}

TEST(AnimationRecorder, APictureAtEachWaitAndNoneBeforeTheKeyAskedFor) {
    struct Case {
        const char* what;
        std::size_t from_key;
        double key_pause_s;
        std::vector<int> delays_cs;
    };
    const Case cases[] = {
        {"from the first key", 1, 1.0, {100, 10, 10, 10, 100, 100}},
        {"a pause of its own", 1, 2.5, {250, 10, 10, 10, 250, 250}},
        {"from the second key: the tangents come before it", 2, 1.0, {100, 100}},
        {"from a key after the script: the picture the run ended on", 5, 1.0, {100}},
    };
    for (const Case& c : cases) {
        const StoredGif gif = record({c.key_pause_s, c.from_key});
        ASSERT_EQ(gif.error, "") << c.what;
        std::vector<int> delays;
        for (const testing::StoredFrame& f : gif.frames) delays.push_back(f.delay_cs);
        EXPECT_EQ(delays, c.delays_cs) << c.what;
    }

    // Each frame is the screen as it stood when its wait began, tangent lines included.
    std::vector<RgbImage> at_waits;
    const StoredGif gif = record({}, &at_waits);
    ASSERT_EQ(gif.frames.size(), at_waits.size());
    GifPlayer player(gif);
    for (std::size_t k = 0; k < at_waits.size(); ++k) {
        player.lay(k);
        EXPECT_TRUE(testing::same_picture(player.picture(), at_waits[k])) << "frame " << k;
    }
}

// The run above waits six times, twice from its second key: a limit of that many frames takes
// them all, one less stops the recording and leaves the animation unfinished.
TEST(AnimationRecorder, StopsAtItsFrameLimit) {
    const struct Case {
        std::size_t from_key;
        std::size_t frame_limit;
        bool overran;
    } cases[] = {{1, 6, false}, {1, 5, true}, {2, 2, false}, {2, 1, true}};
    for (const Case& c : cases) {
        bool overran = false;
        const StoredGif gif = record({1.0, c.from_key, c.frame_limit}, nullptr, &overran);
        EXPECT_EQ(overran, c.overran) << c.from_key << " " << c.frame_limit;
        if (!c.overran) {
            EXPECT_EQ(gif.frames.size(), c.frame_limit);
        }
    }
}

}  // namespace
}  // namespace velmarin
