// The runner's --palette print: the PNG and the GIF of a graph in the print palette hold the same
// pixels as in the screen's colours, each screen colour always one print colour of its own; text
// screens print as dark text on white.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/print_palette.h"
#include "graph/graph_colors.h"
#include "platform/pc_colors.h"
#include "support/gif_support.h"
#include "support/replay_support.h"
#include "support/scratch_dir.h"

namespace velmarin {
namespace {

using testing::read_png;
using testing::StoredGif;
using Rgb = std::array<std::uint8_t, 3>;

const std::string sine_curve = "aasin x{down}{down}{down}{down}{down}{down}6.28{down}-1{esc}";
const std::string sine_integral =
    "aasin x{down}{down}3.14159{down}{down}{enter}{down}{down}6.28{down}-2.5{down}2.5{esc}i";

Rgb print_color_of_attribute(int attribute) {
    return palette_colors(
        Palette::print)[static_cast<std::size_t>(graph_palette[static_cast<std::size_t>(attribute)])];
}

// Compares the two pictures pixel by pixel: black on the screen is white on paper and nowhere
// else, and each screen colour is always the same print colour, the palette's, which no other
// screen colour takes. Gives the print colours seen.
std::set<Rgb> same_pixels_in_print(const RgbImage& screen, const RgbImage& print) {
    EXPECT_EQ(print.width, screen.width);
    EXPECT_EQ(print.height, screen.height);
    if (print.rgb.size() != screen.rgb.size()) return {};
    std::map<Rgb, Rgb> print_of;
    std::map<Rgb, Rgb> screen_of;
    const Rgb black{0, 0, 0};
    const Rgb white{0xFF, 0xFF, 0xFF};
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < screen.rgb.size(); i += 3) {
        const Rgb s{screen.rgb[i], screen.rgb[i + 1], screen.rgb[i + 2]};
        const Rgb p{print.rgb[i], print.rgb[i + 1], print.rgb[i + 2]};
        const bool consistent = print_of.emplace(s, p).first->second == p &&
                                screen_of.emplace(p, s).first->second == s && (s == black) == (p == white);
        if (!consistent && ++mismatches <= 3)
            ADD_FAILURE() << "pixel " << i / 3 % static_cast<std::size_t>(screen.width) << ","
                          << i / 3 / static_cast<std::size_t>(screen.width) << " breaks the mapping";
    }
    std::set<Rgb> seen;
    for (const auto& [s, p] : print_of) {
        EXPECT_EQ(
            p, palette_colors(Palette::print)[static_cast<std::size_t>(display_color_of(s[0], s[1], s[2]))]);
        seen.insert(p);
    }
    return seen;
}

TEST(ReplayPalette, PrintPicturesHoldTheScreensPixelsInPrintColours) {
    const struct Case {
        const char* what;
        std::string keys;
        std::vector<std::string> options;
        std::vector<int> attributes;  // drawn in the picture
    } cases[] = {
        {"three derivatives",
         sine_curve + "Tdd",
         {},
         {graph_color::frame, graph_color::curve, graph_color::first, graph_color::second,
          graph_color::third}},
        {"four derivatives, enlarged for print",
         sine_curve + "Tddd",
         {"--scale", "2", "--aspect", "4:3"},
         {graph_color::curve, graph_color::third, graph_color::fourth}},
        {"an integral",
         sine_integral,
         {"--aspect", "4:3"},
         {graph_color::frame, graph_color::curve, graph_color::fourth, graph_color::second}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::ScratchDir dir;
        std::vector<std::string> screen_args{"--keys", c.keys, "--png", dir.file("screen.png")};
        screen_args.insert(screen_args.end(), c.options.begin(), c.options.end());
        std::vector<std::string> print_args = screen_args;
        print_args[3] = dir.file("print.png");
        print_args.insert(print_args.end(), {"--palette", "print"});
        ASSERT_EQ(testing::replay(screen_args).status, 0);
        ASSERT_EQ(testing::replay(print_args).status, 0);
        const std::set<Rgb> seen =
            same_pixels_in_print(read_png(dir.file("screen.png")), read_png(dir.file("print.png")));
        for (const int attribute : c.attributes)
            EXPECT_EQ(seen.count(print_color_of_attribute(attribute)), 1u) << "attribute " << attribute;
    }
}

// WCAG's contrast of a colour with white paper.
double contrast_on_paper(const Rgb& rgb) {
    const auto linear = [](std::uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 1.05 / (0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]) + 0.05);
}

// Text screens print as dark text on white paper, whatever their screen colours (light cyan on
// blue or on red; the screen cleared in red as the program quits): the paper at the corner and under most of
// the screen, every other pixel text that reads by 4.5:1, and the form's highlighted entry a light tint of
// its blue. The animation's last frame is the same picture.
TEST(ReplayPalette, TextScreensPrintDarkTextOnWhite) {
    const Rgb white{0xFF, 0xFF, 0xFF};
    const ColorTable& colors = palette_colors(Palette::print);
    const Rgb tint = colors[static_cast<std::size_t>(print_tint_color(pc_color::blue))];
    const struct Case {
        const char* what;
        std::string keys;
        bool highlighted;
        std::size_t least_text_px;
    } cases[] = {
        {"the title screen", "", false, 1000},
        {"the help page", "a", false, 1000},
        {"the settings form", "aa", true, 1000},
        {"the form with min x highlighted", "aa{down}{down}{down}{down}{down}", true, 1000},
        {"the function's error", "aasin({esc}", false, 100},
        {"the screen after quit", "aa{up}{enter}{esc}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::ScratchDir dir;
        ASSERT_EQ(testing::replay({"--keys", c.keys, "--png", dir.file("print.png"), "--gif",
                                   dir.file("print.gif"), "--palette", "print"})
                      .status,
                  0);
        const RgbImage picture = read_png(dir.file("print.png"));
        ASSERT_EQ(picture.rgb.size(), std::size_t{640 * 350 * 3});
        std::map<Rgb, std::size_t> pixels;
        for (std::size_t i = 0; i < picture.rgb.size(); i += 3)
            ++pixels[Rgb{picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]}];
        EXPECT_EQ((Rgb{picture.rgb[0], picture.rgb[1], picture.rgb[2]}), white) << "the top left corner";
        EXPECT_GT(pixels[white], picture.rgb.size() / 3 * 3 / 4) << "the paper";
        EXPECT_EQ(pixels.contains(tint), c.highlighted) << "the highlighted entry's tint";
        std::size_t text = 0;
        for (const auto& [rgb, count] : pixels) {
            if (rgb == white || rgb == tint) continue;
            EXPECT_GE(contrast_on_paper(rgb), 4.5) << int{rgb[0]} << "," << int{rgb[1]} << "," << int{rgb[2]};
            text += count;
        }
        EXPECT_GE(text, c.least_text_px) << "the text's pixels";
        const StoredGif gif = testing::read_gif(dir.file("print.gif"));
        ASSERT_EQ(gif.error, "");
        testing::GifPlayer player(gif);
        for (std::size_t k = 0; k < gif.frames.size(); ++k) player.lay(k);
        EXPECT_TRUE(testing::same_picture(player.picture(), picture)) << "the animation's last frame";
    }
}

// The animation in print is the screen's frame for frame, the same rectangles, delays and colour
// numbers, with the print palette as its one palette; its tangent lines among them.
TEST(ReplayPalette, PrintAnimationsHoldTheScreensFramesInPrintColours) {
    const testing::ScratchDir dir;
    const std::vector<std::string> run{"--keys", sine_curve + "td", "--from-key", "22", "--scale", "2"};
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), run.begin(), run.end());
        return more;
    };
    ASSERT_EQ(testing::replay(with({"--gif", dir.file("screen.gif")})).status, 0);
    ASSERT_EQ(testing::replay(with({"--gif", dir.file("print.gif"), "--palette", "print", "--png",
                                    dir.file("print.png")}))
                  .status,
              0);
    const StoredGif screen = testing::read_gif(dir.file("screen.gif"));
    const StoredGif print = testing::read_gif(dir.file("print.gif"));
    ASSERT_EQ(screen.error, "");
    ASSERT_EQ(print.error, "");
    EXPECT_EQ(print.width, screen.width);
    EXPECT_EQ(print.height, screen.height);
    const ColorTable& colors = palette_colors(Palette::print);
    EXPECT_EQ(print.palette, std::vector<Rgb>(colors.begin(), colors.end()));
    ASSERT_EQ(print.frames.size(), screen.frames.size());
    const auto tangent = static_cast<std::uint8_t>(graph_palette[graph_color::tangent]);
    std::size_t with_tangent = 0;
    for (std::size_t k = 0; k < print.frames.size(); ++k) {
        const testing::StoredFrame& p = print.frames[k];
        const testing::StoredFrame& s = screen.frames[k];
        EXPECT_EQ(std::vector<int>({p.left, p.top, p.width, p.height, p.delay_cs, p.disposal}),
                  std::vector<int>({s.left, s.top, s.width, s.height, s.delay_cs, s.disposal}))
            << "frame " << k;
        EXPECT_EQ(p.colors, s.colors) << "frame " << k;
        EXPECT_FALSE(p.own_palette);
        if (std::find(p.colors.begin(), p.colors.end(), tangent) != p.colors.end()) ++with_tangent;
    }
    EXPECT_GT(with_tangent, 100u) << "the tangent lines' frames";
    // Its last picture is the PNG in print of the same run.
    testing::GifPlayer player(print);
    for (std::size_t k = 0; k < print.frames.size(); ++k) player.lay(k);
    EXPECT_TRUE(testing::same_picture(player.picture(), read_png(dir.file("print.png"))));
}

// --palette screen is the default: the same bytes as without it.
TEST(ReplayPalette, TheScreenPaletteIsTheDefault) {
    const testing::ScratchDir dir;
    const std::vector<std::string> run{"--keys", sine_curve + "T", "--aspect", "4:3"};
    for (const std::string name : {"plain", "screen"}) {
        std::vector<std::string> args = run;
        args.insert(args.end(), {"--png", dir.file(name + ".png"), "--gif", dir.file(name + ".gif")});
        if (name == "screen") args.insert(args.end(), {"--palette", "screen"});
        ASSERT_EQ(testing::replay(args).status, 0) << name;
    }
    for (const std::string ext : {".png", ".gif"})
        EXPECT_EQ(testing::read_file(dir.file("screen" + ext)), testing::read_file(dir.file("plain" + ext)))
            << ext;
}

TEST(ReplayPalette, UsageErrorsNameTheOption) {
    const testing::ScratchDir dir;
    const std::string png = dir.file("a.png");
    const struct Case {
        std::vector<std::string> args;
        std::string complaint;
    } cases[] = {
        {{"--png", png, "--palette", "paper"},
         "velmarin-replay: option '--palette' takes screen or print, not 'paper'\n"},
        {{"--png", png, "--palette", "Print"},
         "velmarin-replay: option '--palette' takes screen or print, not 'Print'\n"},
        {{"--palette", "print"}, "velmarin-replay: option '--palette' needs --png or --gif\n"},
        {{"--png", png, "--palette"}, "velmarin-replay: option '--palette' needs an argument\n"},
        {{"--png", png, "--palette", "print", "--palette", "print"},
         "velmarin-replay: option '--palette' given more than once\n"},
    };
    for (const Case& c : cases) {
        const testing::RunResult run = testing::replay(c.args);
        EXPECT_EQ(run.status, 2) << c.complaint;
        EXPECT_EQ(run.out, "") << c.complaint;
        const std::string& complaint = run.err;
        EXPECT_EQ(complaint.substr(0, complaint.find('\n') + 1), c.complaint);
        EXPECT_NE(complaint.find("usage: velmarin-replay"), std::string::npos) << c.complaint;
    }
    EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
}  // namespace velmarin
