// The runner's animation and print pictures: --gif read back by giflib, its picture at the start of
// each wait for a key held against the runner's PNG after the same keys, the tangent lines' frames
// a tenth of a second each, --from-key, and --scale and --aspect on the PNG and the GIF.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "files/animation_recorder.h"
#include "files/picture_scale.h"
#include "support/gif_support.h"
#include "support/replay_support.h"
#include "support/scratch_dir.h"

namespace velmarin {
namespace {

using testing::GifPlayer;
using testing::read_lines;
using testing::read_png;
using testing::replay;
using testing::same_picture;
using testing::StoredGif;

// sin x on x from 0 to 6.28 and y from -1 to 1: 21 keys from the title screen to the curve.
const std::vector<std::string> sine_curve = {
    "a",      "a",      "s", "i", "n", " ", "x",      "{down}", "{down}", "{down}", "{down}",
    "{down}", "{down}", "6", ".", "2", "8", "{down}", "-",      "1",      "{esc}"};

std::vector<std::string> plus(std::vector<std::string> keys, const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

std::string script(const std::vector<std::string>& keys, std::size_t count) {
    std::string s;
    for (std::size_t k = 0; k < count && k < keys.size(); ++k) s += keys[k];
    return s;
}

// A wait of the run, from its trace: for a key (the key read, or none after the script's last),
// or for a number of seconds.
struct Wait {
    bool for_key = true;
    double seconds = 0;
};

std::vector<Wait> waits_of(const std::vector<std::string>& trace) {
    std::vector<Wait> waits;
    for (const std::string& line : trace) {
        if (line.starts_with("read_key ")) waits.push_back({true, 0});
        if (line.starts_with("wait_seconds ")) waits.push_back({false, std::stod(line.substr(13))});
    }
    waits.push_back({true, 0});  // the wait the script ran out in
    return waits;
}

// The GIF's frames with the centisecond at which each starts.
std::vector<long long> frame_starts(const StoredGif& gif) {
    std::vector<long long> starts;
    long long t = 0;
    for (const testing::StoredFrame& f : gif.frames) {
        starts.push_back(t);
        t += f.delay_cs;
    }
    starts.push_back(t);  // the end
    return starts;
}

struct GifCase {
    const char* what;
    std::vector<std::string> keys;
    std::size_t from_key;
    std::size_t tangents;  // tangent lines among the waits
};

TEST(ReplayGif, EachWaitForAKeyShowsTheRunnersPictureAndTangentsTakeATenth) {
    const std::vector<std::string> integral = {
        "a", "a",      "s", "i", "n",      " ",      "x",       "{down}", "{down}", "3", ".",     "1",
        "4", "1",      "5", "9", "{down}", "{down}", "{enter}", "{down}", "{down}", "6", ".",     "2",
        "8", "{down}", "-", "2", ".",      "5",      "{down}",  "2",      ".",      "5", "{esc}", "i"};
    const GifCase cases[] = {
        {"the tangent slide", plus(sine_curve, {"t", "d"}), 22, 131},
        {"the four derivatives", plus(sine_curve, {"T", "d", "d", "d"}), 22, 0},
        {"an integral, from the title screen on", integral, 1, 0},
        {"a key the form ignores: the form held for both waits", {"a", "a", "Q"}, 1, 0},
    };
    for (const GifCase& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::ScratchDir dir;
        const std::string keys = script(c.keys, c.keys.size());
        ASSERT_EQ(replay({"--keys", keys, "--gif", dir.file("run.gif"), "--trace", dir.file("trace.txt"),
                          "--from-key", std::to_string(c.from_key)})
                      .status,
                  0);
        const StoredGif gif = testing::read_gif(dir.file("run.gif"));
        ASSERT_EQ(gif.error, "");
        EXPECT_EQ(gif.width, 640);
        EXPECT_EQ(gif.height, 350);
        EXPECT_TRUE(gif.loops_for_ever);
        ASSERT_EQ(gif.palette.size(), 64u);
        for (const testing::StoredFrame& f : gif.frames) {
            EXPECT_FALSE(f.own_palette);
            EXPECT_EQ(f.disposal, DISPOSE_DO_NOT);
        }
        const std::vector<long long> starts = frame_starts(gif);

        // The waits from the one for key from_key, on the running clock of the animation.
        std::size_t keys_read = 0;
        bool started = false;
        double clock_s = 0;
        std::size_t frame = 0;  // the frames laid so far
        std::size_t tangents = 0;
        GifPlayer player(gif);
        for (const Wait& w : waits_of(read_lines(dir.file("trace.txt")))) {
            started = started || (w.for_key && keys_read + 1 >= c.from_key);
            if (started) {
                const long long at = std::llround(clock_s * 100);
                // The frame shown at that moment: its own, or one merged with the waits before it
                // when the picture did not change.
                while (frame < gif.frames.size() && starts[frame] <= at) player.lay(frame++);
                ASSERT_GT(frame, 0u);
                const long long hold = w.for_key ? 100 : std::llround(w.seconds * 100);
                EXPECT_GE(starts[frame], at + hold) << "the frame at " << at << " cs ends before its wait";
                if (w.for_key) {
                    const auto png = dir.file("after.png");
                    ASSERT_EQ(replay({"--keys", script(c.keys, keys_read), "--png", png}).status, 0);
                    EXPECT_TRUE(same_picture(player.picture(), read_png(png)))
                        << "the wait for key " << keys_read + 1 << " (after '" << script(c.keys, keys_read)
                        << "')";
                } else {
                    // Every tangent line is a picture of its own.
                    EXPECT_EQ(starts[frame - 1], at);
                    EXPECT_EQ(w.seconds, 0.1);
                    EXPECT_EQ(gif.frames[frame - 1].delay_cs, 10);
                    ++tangents;
                }
                clock_s += w.for_key ? 1.0 : w.seconds;
            }
            if (w.for_key) ++keys_read;
        }
        EXPECT_EQ(tangents, c.tangents);
        EXPECT_EQ(frame, gif.frames.size()) << "frames after the last wait";
        EXPECT_EQ(starts.back(), std::llround(clock_s * 100)) << "the last frame is held for the key pause";
    }
}

// --from-key leaves out what came before its key and nothing after: the same pictures at the same
// times from there on as the animation of the whole run.
TEST(ReplayGif, FromKeyDropsTheFramesBeforeItsKey) {
    const testing::ScratchDir dir;
    const std::string keys = script(plus(sine_curve, {"t"}), 22);
    ASSERT_EQ(replay({"--keys", keys, "--gif", dir.file("whole.gif")}).status, 0);
    ASSERT_EQ(
        replay({"--keys", keys, "--gif", dir.file("part.gif"), "--from-key", "22", "--key-pause", "2.5"})
            .status,
        0);
    const StoredGif whole = testing::read_gif(dir.file("whole.gif"));
    const StoredGif part = testing::read_gif(dir.file("part.gif"));
    ASSERT_EQ(whole.error, "");
    ASSERT_EQ(part.error, "");
    // The whole run waits for 21 keys before t, one second each, and changes the screen at each.
    const long long t_at = 2100;
    const std::vector<long long> whole_starts = frame_starts(whole);
    std::size_t first = 0;
    while (whole_starts[first] < t_at) ++first;
    ASSERT_EQ(whole_starts[first], t_at);
    ASSERT_EQ(part.frames.size(), whole.frames.size() - first);
    EXPECT_EQ(part.frames.front().delay_cs, 250);
    EXPECT_EQ(part.frames.back().delay_cs, 250);
    GifPlayer whole_player(whole);
    GifPlayer part_player(part);
    for (std::size_t k = 0; k < first; ++k) whole_player.lay(k);
    for (std::size_t k = 0; k < part.frames.size(); ++k) {
        whole_player.lay(first + k);
        part_player.lay(k);
        ASSERT_TRUE(same_picture(part_player.picture(), whole_player.picture())) << "frame " << k;
        if (k > 0 && k + 1 < part.frames.size()) {
            EXPECT_EQ(part.frames[k].delay_cs, 10) << k;
        }
    }
}

// One picture at several scales: the sizes, and every pixel the screen's pixel it repeats.
TEST(ReplayPictures, ScaleAndAspectRepeatTheScreensPixels) {
    const testing::ScratchDir dir;
    const std::string keys = script(plus(sine_curve, {"T"}), 22);
    ASSERT_EQ(replay({"--keys", keys, "--png", dir.file("plain.png")}).status, 0);
    const RgbImage plain = read_png(dir.file("plain.png"));
    ASSERT_EQ(plain.width, 640);
    ASSERT_EQ(plain.height, 350);
    struct Case {
        std::vector<std::string> options;
        PictureScale scale;
        int width, height;
    };
    const Case cases[] = {
        {{"--scale", "1"}, {1, false}, 640, 350},
        {{"--scale", "3"}, {3, false}, 1920, 1050},
        {{"--aspect", "4:3"}, {1, true}, 640, 480},
        {{"--scale", "2", "--aspect", "4:3"}, {2, true}, 1280, 960},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        std::vector<std::string> args{
            "--keys",     keys, "--png", dir.file(name + ".png"), "--gif", dir.file(name + ".gif"),
            "--from-key", "22"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(replay(args).status, 0) << name;
        const RgbImage png = read_png(dir.file(name + ".png"));
        EXPECT_EQ(png.width, c.width) << name;
        EXPECT_EQ(png.height, c.height) << name;
        const RgbImage expected = scale_picture(plain, c.scale);
        EXPECT_TRUE(same_picture(png, expected)) << name;
        // Spot checks that do not lean on scale_picture: the corners and a column of the curve.
        for (const auto& [x, y] : {std::pair{0, 0}, {639, 349}, {320, 175}, {100, 60}}) {
            const int sy = std::min(c.height - 1, static_cast<int>((y + 0.5) * c.height / 350));
            EXPECT_EQ(testing::pixel_at(png, x * c.scale.factor, sy), testing::pixel_at(plain, x, y)) << name;
        }

        const StoredGif gif = testing::read_gif(dir.file(name + ".gif"));
        ASSERT_EQ(gif.error, "") << name;
        EXPECT_EQ(gif.width, c.width) << name;
        EXPECT_EQ(gif.height, c.height) << name;
        GifPlayer player(gif);
        for (std::size_t k = 0; k < gif.frames.size(); ++k) player.lay(k);
        EXPECT_TRUE(same_picture(player.picture(), expected)) << name << ": the GIF's last picture";
    }
    // Without the options the picture is byte for byte the runner's usual one.
    ASSERT_EQ(replay({"--keys", keys, "--png", dir.file("again.png")}).status, 0);
    EXPECT_EQ(testing::read_file(dir.file("again.png")), testing::read_file(dir.file("plain.png")));
}

TEST(ReplayPictures, UsageErrorsOfTheNewOptions) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const testing::ScratchDir dir;
    const std::string gif = dir.file("a.gif").string();
    const std::string png = dir.file("a.png").string();
    const std::string limit = std::to_string(gif_frame_limit);
    const Case cases[] = {
        {{"--key-pause", "1"}, "'--key-pause' needs --gif"},
        {{"--from-key", "1"}, "'--from-key' needs --gif"},
        {{"--scale", "2", "--data", dir.file("d.csv")}, "'--scale' needs --png or --gif"},
        {{"--aspect", "4:3"}, "'--aspect' needs --png or --gif"},
        {{"--gif", gif, "--key-pause", "0"}, "from 0.01 to 60, not '0'"},
        {{"--gif", gif, "--key-pause", "61"}, "not '61'"},
        {{"--gif", gif, "--key-pause", "1s"}, "not '1s'"},
        {{"--gif", gif, "--from-key", "0"}, "not '0'"},
        {{"--gif", gif, "--from-key", "-1"}, "not '-1'"},
        {{"--gif", gif, "--keys", "ab", "--from-key", "4"}, "the script has 2 keys"},
        {{"--png", png, "--scale", "9"}, "from 1 to 8, not '9'"},
        {{"--png", png, "--scale", "1.5"}, "not '1.5'"},
        {{"--png", png, "--aspect", "16:9"}, "takes 4:3, not '16:9'"},
        {{"--gif", gif, "--gif", gif}, "'--gif' given more than once"},
        {{"--data"}, "'--data' needs an argument"},
        {{"--gif", gif, "--data", gif}, "options '--gif' and '--data' name the same file"},
        {{"--png", png, "--gif", png}, "options '--png' and '--gif' name the same file"},
        // A frame for each key from --from-key on and for the wait after the last: more than the
        // limit is refused before the run.
        {{"--gif", gif, "--keys", std::string(gif_frame_limit, 'a')},
         "'--gif' makes at most " + limit + " frames, one for each wait, but the script's keys alone make " +
             std::to_string(gif_frame_limit + 1) + "\n"},
        {{"--gif", gif, "--keys", std::string(2 * gif_frame_limit, 'a'), "--from-key",
          std::to_string(gif_frame_limit - 1)},
         "but the script's keys alone make " + std::to_string(gif_frame_limit + 3) + "\n"},
    };
    for (const Case& c : cases) {
        const testing::RunResult run = replay(c.args);
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_EQ(run.out, "") << c.named;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage: velmarin-replay"), std::string::npos) << c.named;
    }
    EXPECT_FALSE(std::filesystem::exists(gif));
    EXPECT_FALSE(std::filesystem::exists(png));
    // The key after the script's last is the wait the script runs out in: a picture of its own.
    EXPECT_EQ(replay({"--keys", "ab", "--gif", gif, "--from-key", "3"}).status, 0);
    EXPECT_EQ(testing::read_gif(gif).frames.size(), 1u);
}

}  // namespace
}  // namespace velmarin
