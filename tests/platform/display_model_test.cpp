// The display model: printing, wrapping and scrolling, text drawn in mode 9, line drawing and
// its clipping, rectangles, colours and the rendered picture.
#include "platform/display_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/font_8x14.h"

namespace velmarin {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

using Pixel = std::pair<int, int>;  // x, y

bool random_bool(std::mt19937_64& random) {
    return (random() & 1) != 0;
}

std::set<Pixel> lit_pixels(const DisplayModel& model) {
    std::set<Pixel> lit;
    for (int y = 0; y < screen_height_px; ++y)
        for (int x = 0; x < screen_width_px; ++x)
            if (model.pixel(x, y) != 0) lit.insert({x, y});
    return lit;
}

DisplayModel graphics_model() {
    DisplayModel model;
    model.set_mode(9);
    return model;
}

// The screens that present the model tell a stale picture by its change count: every drawing or
// printing call advances it, and nothing else does.
TEST(DisplayModel, EveryDrawingCallAdvancesTheChangeCount) {
    const std::function<void(DisplayModel&)> drawing[] = {
        [](DisplayModel& m) { m.set_mode(9); },
        [](DisplayModel& m) { m.set_text_color(14, std::nullopt); },
        [](DisplayModel& m) { m.clear_screen(); },
        [](DisplayModel& m) { m.move_cursor(3, 4); },
        [](DisplayModel& m) { m.show_cursor(false); },
        [](DisplayModel& m) { m.print_text("x"); },
        [](DisplayModel& m) { m.print_number(1.5); },
        [](DisplayModel& m) { m.print_formatted("###.####", 2); },
        [](DisplayModel& m) { m.new_line(); },
        [](DisplayModel& m) { m.draw_line(-5, -5, -1, -1, 3); },  // off the screen: still a call
        [](DisplayModel& m) { m.set_pixel(10, 10, 3); },
        [](DisplayModel& m) { m.restore_rect(0, 0, m.save_rect(0, 0, 3, 3)); },
        [](DisplayModel& m) { m.set_palette(1, 7); },
        [](DisplayModel& m) { m.reset_palette(); },
    };
    DisplayModel model;
    for (std::size_t k = 0; k < std::size(drawing); ++k) {
        const std::uint64_t before = model.changes();
        drawing[k](model);
        EXPECT_GT(model.changes(), before) << "call " << k;
    }
    const std::uint64_t before = model.changes();
    (void)model.save_rect(0, 0, 10, 10);
    (void)model.render();
    (void)model.text_row(1);
    EXPECT_EQ(model.changes(), before) << "reading the model changes nothing";
}

TEST(DisplayModel, ModeSwitchClearsAndHomes) {
    for (const int mode : {0, 2, 9}) {
        DisplayModel model;
        model.set_text_color(14, 1);
        model.move_cursor(10, 10);
        model.print_text("abc");
        model.set_pixel(3, 3, 5);
        model.set_mode(mode);
        EXPECT_EQ(model.mode(), mode);
        EXPECT_EQ(model.text_row(10), std::string(80, ' ')) << mode;
        EXPECT_EQ(model.pixel(3, 3), 0) << mode;
        EXPECT_EQ(model.cursor_row(), 1);
        EXPECT_EQ(model.cursor_col(), 1);
    }
}

// Whatever put it there, a picture is gone after a clear, however many clears came before.
TEST(DisplayModel, ClearScreenRemovesWhatEveryOperationDrew) {
    PixelRect block{2, 2, std::vector<std::uint8_t>(4, 9)};
    const std::vector<std::pair<const char*, void (*)(DisplayModel&, const PixelRect&)>> drawings{
        {"line", [](DisplayModel& m, const PixelRect&) { m.draw_line(10, 10, 200, 90, 3); }},
        {"pixel", [](DisplayModel& m, const PixelRect&) { m.set_pixel(639, 349, 2); }},
        {"glyph", [](DisplayModel& m, const PixelRect&) { m.print_text("A"); }},
        {"rect", [](DisplayModel& m, const PixelRect& r) { m.restore_rect(600, 300, r); }},
        {"scrolled glyph",
         [](DisplayModel& m, const PixelRect&) {
             m.move_cursor(25, 1);
             m.print_text("B");
             m.new_line();
         }},
    };
    for (const auto& [name, draw] : drawings) {
        DisplayModel model = graphics_model();
        model.clear_screen();
        draw(model, block);
        EXPECT_FALSE(lit_pixels(model).empty()) << name;
        model.clear_screen();
        EXPECT_TRUE(lit_pixels(model).empty()) << name;
        draw(model, block);
        model.set_mode(9);
        EXPECT_TRUE(lit_pixels(model).empty()) << name;
    }
}

TEST(DisplayModel, ClearScreenTakesTheBackground) {
    DisplayModel model;
    model.set_text_color(11, 1);
    model.clear_screen();
    model.set_text_color(std::nullopt, 4);  // a later background colours only what is printed
    model.print_text("x");
    EXPECT_EQ(model.cell(1, 1).bg, 4);
    EXPECT_EQ(model.cell(1, 1).fg, 11);
    EXPECT_EQ(model.cell(25, 80).bg, 1);
}

TEST(DisplayModel, TextWrapsPastColumn80AndScrollsBelowRow25) {
    DisplayModel model;
    model.move_cursor(1, 1);
    model.print_text("top");
    model.move_cursor(24, 78);
    model.print_text("abcde");  // wraps onto row 25
    EXPECT_EQ(model.text_row(24).substr(77), "abc");
    EXPECT_EQ(model.text_row(25).substr(0, 2), "de");
    EXPECT_EQ(model.text_row(1).substr(0, 3), "top");

    model.move_cursor(25, 79);
    model.print_text("xyz");  // wraps below row 25: everything moves up one row
    EXPECT_EQ(model.text_row(23).substr(77), "abc");
    EXPECT_EQ(model.text_row(24).substr(0, 2), "de");
    EXPECT_EQ(model.text_row(24).substr(78), "xy");
    EXPECT_EQ(model.text_row(25), "z" + std::string(79, ' '));
    EXPECT_EQ(model.text_row(1), std::string(80, ' '));  // "top" scrolled off
    EXPECT_EQ(model.cursor_row(), 25);
    EXPECT_EQ(model.cursor_col(), 2);
}

// Filling the last column does not yet move on: a full bottom row does not scroll the screen,
// and a new line after it moves one row, not two.
TEST(DisplayModel, FullRowWrapsOnlyWhenMoreFollows) {
    DisplayModel model;
    model.move_cursor(1, 1);
    model.print_text("first");
    model.move_cursor(25, 1);
    model.print_text(std::string(80, '#'));
    EXPECT_EQ(model.text_row(1).substr(0, 5), "first");
    EXPECT_EQ(model.cursor_row(), 25);
    model.new_line();
    EXPECT_EQ(model.text_row(24), std::string(80, '#'));
    EXPECT_EQ(model.text_row(25), std::string(80, ' '));
    EXPECT_EQ(model.cursor_col(), 1);

    model.move_cursor(3, 1);
    model.print_text(std::string(80, '='));
    model.new_line();
    EXPECT_EQ(model.cursor_row(), 4);
}

TEST(DisplayModel, NumbersPrintWithTheirTrailingBlank) {
    DisplayModel model;
    model.print_number(0.5);
    model.print_formatted("###.####", -10.0);
    EXPECT_EQ(model.text_row(1).substr(0, 12), " .5 -10.0000");
}

// In mode 9 a character is drawn into its 8x14 cell: the glyph in the text attribute and the
// rest of the cell in attribute 0, whatever was drawn there before.
TEST(DisplayModel, TextInMode9IsDrawnIntoItsCell) {
    DisplayModel model = graphics_model();
    model.draw_line(0, 14, 639, 27, 9);  // through row 2 of the text
    model.set_text_color(5, std::nullopt);
    model.move_cursor(2, 3);
    model.print_text("A");
    const auto& glyph = font_8x14['A'];
    int glyph_pixels = 0;
    for (int r = 0; r < cell_height_px; ++r) {
        for (int c = 0; c < cell_width_px; ++c) {
            const bool on = ((glyph[r] >> (7 - c)) & 1) != 0;
            glyph_pixels += on ? 1 : 0;
            EXPECT_EQ(model.pixel(16 + c, 14 + r), on ? 5 : 0) << c << "," << r;
        }
    }
    EXPECT_GT(glyph_pixels, 10);
    EXPECT_EQ(model.pixel(15, 14), 9);  // the line outside the cell stays
    EXPECT_EQ(model.text_row(2).substr(0, 3), "  A");
}

TEST(DisplayModel, ScrollingInMode9MovesThePictureByOneCell) {
    DisplayModel model = graphics_model();
    model.set_pixel(100, 20, 3);
    model.move_cursor(25, 1);
    model.new_line();
    EXPECT_EQ(model.pixel(100, 6), 3);
    EXPECT_EQ(model.pixel(100, 20), 0);
}

TEST(DisplayModel, EveryPrintableCharacterHasAGlyph) {
    for (int ch = '!'; ch <= '~'; ++ch) {
        int bits = 0;
        for (const auto row : font_8x14[static_cast<std::size_t>(ch)]) bits += row;
        EXPECT_NE(bits, 0) << static_cast<char>(ch);
    }
}

struct LineCase {
    double x1, y1, x2, y2;
    std::set<Pixel> expected;
};

TEST(DrawLine, ShortLinesSetExactlyTheirPixels) {
    const LineCase cases[] = {
        {3, 3, 3, 3, {{3, 3}}},
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        // A minor step falling on an exact half stays back, from either end.
        {0, 0, 2, 1, {{0, 0}, {1, 0}, {2, 1}}},
        {2, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}}},
        {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {5, 5, 6, 8, {{5, 5}, {5, 6}, {6, 7}, {6, 8}}},
        {10, 2, 10, 5, {{10, 2}, {10, 3}, {10, 4}, {10, 5}}},
        // Ends are rounded half to even: 0.5 to 0, 2.5 to 2, 1.5 to 2, 3.5 to 4.
        {0.5, 1.5, 2.5, 1.5, {{0, 2}, {1, 2}, {2, 2}}},
        {3.5, 0.4999, 3.5, 0.5001, {{4, 0}, {4, 1}}},
        // A line that leaves the screen keeps only its pixels on it.
        {-2, 0, 1, 3, {{0, 2}, {1, 3}}},
        {637, 348, 642, 348, {{637, 348}, {638, 348}, {639, 348}}},
    };
    for (const auto& c : cases) {
        DisplayModel model = graphics_model();
        model.draw_line(c.x1, c.y1, c.x2, c.y2, 4);
        EXPECT_EQ(lit_pixels(model), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// The plain Bresenham walk over every pixel of the segment, calling visit(x, y) for those on
// the screen.
template <typename Visit>
void full_walk(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Visit visit) {
    const bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const std::int64_t dx = x2 - x1, dy = std::llabs(y2 - y1), sy = y2 >= y1 ? 1 : -1;
    std::int64_t d = 2 * dy - dx, y = y1;
    for (std::int64_t x = x1; x <= x2; ++x) {
        const std::int64_t px = steep ? y : x, py = steep ? x : y;
        if (px >= 0 && px < screen_width_px && py >= 0 && py < screen_height_px)
            visit(static_cast<int>(px), static_cast<int>(py));
        if (d > 0) {
            y += sy;
            d -= 2 * dx;
        }
        d += 2 * dy;
    }
}

std::set<Pixel> reference_line(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    std::set<Pixel> lit;
    full_walk(x1, y1, x2, y2, [&](int x, int y) { lit.insert({x, y}); });
    return lit;
}

// Clipping finds the first and last pixel on the screen by arithmetic, and the walk between them
// carries its remainder from step to step or from run to run; the pixels must be those the full
// walk would set, for ends off every side of the screen, whichever way the line runs. Beyond the
// first rows: upright, level and diagonal lines cut at both ends and at one; steep and shallow
// lines a few steps from upright or level (a graph drawn with a fractional step), from an end on
// the screen and from one off it; runs of exactly two, runs of one next to the diagonal and lines
// ending inside a run; lines whose minor coordinate moves exactly at their first pixel on the screen.
TEST(DrawLine, ClippedLinesMatchTheFullWalk) {
    const int ends[][4] = {
        {-100, -37, 900, 500},   {-300, 200, 1000, 180}, {320, -1000, 330, 2000},
        {700, -5, -60, 400},     {-7, 349, 645, -3},     {-1000, -999, 1000, 1001},
        {639, -50, 0, 700},      {-20, 10, 20, -10},     {100, 400, 500, -2000},
        {-5000, 174, 5000, 175}, {0, 0, 639, 349},       {-1, -1, -100, -300},
        {200, -500, 200, 900},   {-800, 17, 1500, 17},   {-400, -400, 900, 900},
        {900, -300, -300, 900},  {0, 349, 0, 2000},      {-3, 0, 639, 0},
        {639, -10, 639, 360},    {-2, 351, 700, 351},    {301, -700, 302, 1100},
        {411, 1000, 410, -1000}, {50, 5, 53, 340},       {-600, 300, 1400, 298},
        {20, 340, 30, -2},       {-999, 3, 2001, 4},     {333, 0, 334, 1},
        {100, 100, 101, 300},    {-50, -25, 700, 350},   {-50, -24, 700, 350},
        {10, 10, 360, 359},      {10, 10, 359, 360},     {600, 0, 0, 301},
        {5, 7, 9, 300},          {7, 100, 20, 117},      {40, 0, 41, 349},
        {-10, 100, 9, 101},      {200, -10, 201, 9},     {-10, 100, 49, 103},
        {300, -10, 299, 9},      {100, -1, 119, 0},      {-1, 50, 0, 69},
    };
    for (const auto& e : ends) {
        DisplayModel model = graphics_model();
        model.draw_line(e[0], e[1], e[2], e[3], 7);
        EXPECT_EQ(lit_pixels(model), reference_line(e[0], e[1], e[2], e[3]))
            << e[0] << "," << e[1] << " " << e[2] << "," << e[3];
    }
}

struct LatticeLineCase {
    double x1, y1, x2, y2;            // the line drawn
    std::int64_t rx1, ry1, rx2, ry2;  // two pixels on it, on either side of the screen or at its ends
};

// Ends out to the far box (coordinates up to 2^24 are rounded and drawn as they are), beyond it,
// where the line is first cut to the box as real numbers, and infinite ends. Each line passes
// through pixels a whole number of steps apart, where every cut lands, so its pixels on the
// screen are those of the full walk between any two of them on either side of the screen.
TEST(DrawLine, FarAndInfiniteEndsMatchTheFullWalkAlongTheirLine) {
    const LatticeLineCase cases[] = {
        // Ends on the far box and one pixel past it, where the cutting begins.
        {-16777216, -8388608, 16777216, 8388608, -2000, -1000, 2000, 1000},
        {-16777218, -8388609, 16777218, 8388609, -2000, -1000, 2000, 1000},
        {16777216, 16777216 + 50, -16777216, -16777216 + 50, -1000, -950, 1000, 1050},
        {320, -16777216, 320, 16777216, 320, -1000, 320, 1000},
        {-16777217.5, 100.5, 16777217.5, 100.5, -1000, 100, 1000, 100},
        // Both ends far out, the line cut at both ends by the far box.
        {-399999900, -199999950, 400000100, 200000050, -1900, -950, 2100, 1050},
        {350 - 1e9, -2e9, 350 + 1e9, 2e9, -650, -2000, 1350, 2000},
        {-1e300, 100, 1e300, 300, -1000, 200, 2000, 200},
        {320, -1e300, 330, 1e300, 325, -1000, 325, 2000},
        {-kInf, 10, kInf, 10, -1000, 10, 2000, 10},
        {5, -kInf, 5, kInf, 5, -1000, 5, 2000},
        // One end near, the other far or infinite: cut at one end by the far box and at one or
        // both by the screen.
        {100, 100, kInf, kInf, 100, 100, 1000, 1000},
        {100, 200, -kInf, kInf, 100, 200, -1000, 1300},
        {-100, 50, kInf, kInf, -100, 50, 1000, 1150},
        {-kInf, 100, 200, 150, -1000, 150, 200, 150},
        {64, 32, 2e300, 1e300, 64, 32, 2000, 1000},
        {300, 16, 1e300, 4e300, 300, 16, 800, 2016},
        {-100, 400, 1e20, -1e20, -100, 400, 1000, -700},
        {639, 349, 639, -kInf, 639, 349, 639, -1000},
    };
    for (const auto& c : cases) {
        DisplayModel model = graphics_model();
        model.draw_line(c.x1, c.y1, c.x2, c.y2, 3);
        const std::set<Pixel> expected = reference_line(c.rx1, c.ry1, c.rx2, c.ry2);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(lit_pixels(model), expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// A family of random lines: how its ends are chosen.
struct LineFamily {
    const char* name;
    void (*ends)(std::mt19937_64& random, std::array<double, 4>& e);
};

double uniform(std::mt19937_64& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

// Whole and half pixels as often as any other fraction: the rounding of the ends matters there.
double fraction_or_half(std::mt19937_64& random, double low, double high) {
    const double v = uniform(random, low, high);
    switch (random() % 3) {
        case 0:
            return std::floor(v);
        case 1:
            return std::floor(v) + 0.5;
        default:
            return v;
    }
}

const LineFamily line_families[] = {
    {"near the screen",
     [](std::mt19937_64& r, std::array<double, 4>& e) {
         e = {fraction_or_half(r, -60, 700), fraction_or_half(r, -60, 410), fraction_or_half(r, -60, 700),
              fraction_or_half(r, -60, 410)};
     }},
    {"far off both sides",
     [](std::mt19937_64& r, std::array<double, 4>& e) {
         e = {fraction_or_half(r, -20000, 20000), fraction_or_half(r, -20000, 20000),
              fraction_or_half(r, -20000, 20000), fraction_or_half(r, -20000, 20000)};
     }},
    {"steep, a few columns",
     [](std::mt19937_64& r, std::array<double, 4>& e) {
         const double x = fraction_or_half(r, -5, 645);
         e = {x, fraction_or_half(r, -2000, 2400), x + fraction_or_half(r, -3, 3),
              fraction_or_half(r, -2000, 2400)};
     }},
    {"shallow, a few rows",
     [](std::mt19937_64& r, std::array<double, 4>& e) {
         const double y = fraction_or_half(r, -5, 355);
         e = {fraction_or_half(r, -3000, 3600), y, fraction_or_half(r, -3000, 3600),
              y + fraction_or_half(r, -3, 3)};
     }},
    {"upright or level",
     [](std::mt19937_64& r, std::array<double, 4>& e) {
         const double x = fraction_or_half(r, -3, 643), y = fraction_or_half(r, -3, 353);
         const double a = fraction_or_half(r, -900, 1500), b = fraction_or_half(r, -900, 1500);
         e = random_bool(r) ? std::array<double, 4>{x, a, x, b} : std::array<double, 4>{a, y, b, y};
     }},
    {"diagonal and next to it",
     [](std::mt19937_64& r, std::array<double, 4>& e) {
         const double x = std::floor(uniform(r, -800, 1400)), y = std::floor(uniform(r, -800, 1200));
         const double d = std::floor(uniform(r, -1500, 1500));
         const double off = static_cast<double>(static_cast<int>(r() % 5) - 2);
         e = random_bool(r) ? std::array<double, 4>{x, y, x + d, y + d + off}
                            : std::array<double, 4>{x, y, x + d + off, y - d};
     }},
    {"short, a few pixels",
     [](std::mt19937_64& r, std::array<double, 4>& e) {
         const double x = fraction_or_half(r, -10, 650), y = fraction_or_half(r, -10, 360);
         e = {x, y, x + fraction_or_half(r, -40, 40), y + fraction_or_half(r, -40, 40)};
     }},
};

// Thousands of lines of every family, and as many with a NaN end, which draw nothing: each must
// set exactly the pixels of the full walk between its rounded ends.
TEST(DrawLine, RandomLinesMatchTheFullWalk) {
    constexpr int lines_per_family = 1500;
    constexpr std::uint8_t attribute = 9;
    std::mt19937_64 random(21);
    DisplayModel model = graphics_model();
    std::vector<std::uint8_t> expected(model.attribute_plane().size(), 0);
    for (const LineFamily& family : line_families) {
        int mismatches = 0;
        for (int k = 0; k < 2 * lines_per_family; ++k) {
            std::array<double, 4> e{};
            family.ends(random, e);
            const bool with_nan = k >= lines_per_family;
            if (with_nan) e[random() % 4] = kNan;
            model.clear_screen();
            std::fill(expected.begin(), expected.end(), std::uint8_t{0});
            model.draw_line(e[0], e[1], e[2], e[3], attribute);
            if (!with_nan) {
                const auto r = [](double v) { return static_cast<std::int64_t>(std::nearbyint(v)); };
                full_walk(r(e[0]), r(e[1]), r(e[2]), r(e[3]), [&](int x, int y) {
                    expected[static_cast<std::size_t>(y * screen_width_px + x)] = attribute;
                });
            }
            if (model.attribute_plane() != expected && ++mismatches <= 5) {
                ADD_FAILURE() << family.name << ": " << e[0] << "," << e[1] << " " << e[2] << "," << e[3];
            }
        }
        EXPECT_EQ(mismatches, 0) << family.name;
    }
}

struct FarLineCase {
    double x1, y1, x2, y2;
    int expected_count;    // pixels set
    std::set<Pixel> some;  // a few of them
};

// Ends at any distance, infinite ends and NaN: drawing returns at once with the visible part.
TEST(DrawLine, ExtremeAndNonFiniteEnds) {
    const FarLineCase cases[] = {
        {-1e300, 5, 1e300, 7, 640, {{0, 6}, {320, 6}, {639, 6}}},
        {-kInf, 10, 100, 10, 101, {{0, 10}, {100, 10}}},
        {5, -kInf, 5, kInf, 350, {{5, 0}, {5, 349}}},
        {-kInf, 10, kInf, 10, 640, {{0, 10}, {639, 10}}},
        // The steep joins of a curve next to a pole.
        {100, -1e300, 104, 1e300, 350, {{102, 0}, {102, 349}}},
        {300, 1e300, 310, 100, 250, {{310, 100}, {310, 349}}},
        {200, -kInf, 201, 5, 6, {{201, 0}, {201, 5}}},
        {-1e9, -1e9, 1e9, 1e9, 350, {{0, 0}, {349, 349}}},
        {-1e6, -1e6, 1e6, 1e6, 350, {{0, 0}, {349, 349}}},
        {1e300, 1e300, 2e300, 2e300, 0, {}},
        {-1e300, -1e300, -1, -1, 0, {}},
        {kNan, 0, 10, 10, 0, {}},
        {0, 0, 10, kNan, 0, {}},
        {kInf, 3, kInf, 3, 0, {}},
    };
    for (const auto& c : cases) {
        DisplayModel model = graphics_model();
        model.draw_line(c.x1, c.y1, c.x2, c.y2, 2);
        const std::set<Pixel> lit = lit_pixels(model);
        EXPECT_EQ(static_cast<int>(lit.size()), c.expected_count)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        for (const Pixel& p : c.some) EXPECT_TRUE(lit.contains(p)) << p.first << "," << p.second;
    }
}

// Upright and level lines between any two of these ends, near and far: next to a length near the
// largest double the far box is below the clipping's precision, and an end just past it once
// reached the pixel walk unclipped.
TEST(DrawLine, UprightAndLevelLinesBetweenAnyEnds) {
    constexpr double largest = std::numeric_limits<double>::max();
    const double ends[] = {-kInf, -largest, -1e300,   -1e20, -16777217, -5,      0,   100.4,
                           349,   700,      16777217, 1e20,  1e300,     largest, kInf};
    // The pixels from one end to the other on a screen side of `length` pixels.
    const auto on_screen = [](double e1, double e2, int length) {
        const double lo = std::max(std::nearbyint(std::min(e1, e2)), 0.0);
        const double hi = std::min(std::nearbyint(std::max(e1, e2)), length - 1.0);
        return hi < lo ? 0 : static_cast<int>(hi - lo) + 1;
    };
    for (const double e1 : ends) {
        for (const double e2 : ends) {
            DisplayModel upright = graphics_model();
            upright.draw_line(350, e1, 350, e2, 5);
            EXPECT_EQ(static_cast<int>(lit_pixels(upright).size()), on_screen(e1, e2, screen_height_px))
                << "x 350, y " << e1 << " to " << e2;
            DisplayModel level = graphics_model();
            level.draw_line(e1, 100, e2, 100, 5);
            EXPECT_EQ(static_cast<int>(lit_pixels(level).size()), on_screen(e1, e2, screen_width_px))
                << "y 100, x " << e1 << " to " << e2;
        }
    }
}

TEST(SetPixel, RoundsHalfToEvenAndIgnoresPointsOffTheScreen) {
    DisplayModel model = graphics_model();
    model.set_pixel(0.5, 1.5, 1);   // 0, 2
    model.set_pixel(-0.5, 2.5, 2);  // 0, 2 as well: -0.5 rounds to 0
    model.set_pixel(639.5, 0, 3);   // 640: off
    model.set_pixel(10, -0.51, 3);  // -1: off
    model.set_pixel(kNan, 5, 3);
    model.set_pixel(kInf, 5, 3);
    EXPECT_EQ(lit_pixels(model), (std::set<Pixel>{{0, 2}}));
    EXPECT_EQ(model.pixel(0, 2), 2);
}

TEST(Rect, SaveAndRestoreGiveBackExactlyThePicture) {
    DisplayModel model = graphics_model();
    for (int i = 0; i < 40; ++i) model.draw_line(i * 16, 0, 639 - i * 3, 349, i % 16);
    const std::vector<std::uint8_t> before = model.attribute_plane();

    const PixelRect copy = model.save_rect(100.4, 50, 30, 10);  // corners in any order
    EXPECT_EQ(copy.width, 71);
    EXPECT_EQ(copy.height, 41);
    for (int y = 0; y < 350; y += 7) model.draw_line(0, y, 639, y, 15);
    model.restore_rect(30, 10, copy);
    for (int y = 0; y < 350; y += 7) {
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 30 && x <= 100 && y >= 10 && y <= 50;
            const int expected = inside ? before[static_cast<std::size_t>(y * 640 + x)] : 15;
            ASSERT_EQ(model.pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(Rect, CopiesReachingOffTheScreenRestoreWhatWasOnIt) {
    DisplayModel model = graphics_model();
    model.set_pixel(0, 0, 6);
    model.set_pixel(639, 349, 12);
    const PixelRect corner = model.save_rect(-3, -2, 1, 1);
    EXPECT_EQ(corner.width, 5);
    EXPECT_EQ(corner.attributes[static_cast<std::size_t>(2 * 5 + 3)], 6);  // (0, 0) in the copy
    const PixelRect far = model.save_rect(637, 347, 1e300, 1e300);         // cut to a screen's size around it
    EXPECT_LE(far.width, 3 * 640);
    model.clear_screen();
    model.restore_rect(-3, -2, corner);
    model.restore_rect(637, 347, far);
    EXPECT_EQ(lit_pixels(model), (std::set<Pixel>{{0, 0}, {639, 349}}));
    EXPECT_EQ(model.save_rect(kNan, 0, 1, 1).width, 0);
}

struct RgbCase {
    int color;
    std::array<std::uint8_t, 3> rgb;
};

TEST(Colours, DisplayColoursHaveWeakAndStrongBits) {
    const RgbCase cases[] = {
        {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0xAA}},  {4, {0xAA, 0x00, 0x00}},
        {7, {0xAA, 0xAA, 0xAA}},  {20, {0xAA, 0x55, 0x00}}, {56, {0x55, 0x55, 0x55}},
        {57, {0x55, 0x55, 0xFF}}, {62, {0xFF, 0xFF, 0x55}}, {63, {0xFF, 0xFF, 0xFF}},
        {32, {0x55, 0x00, 0x00}}, {9, {0x00, 0x00, 0xFF}},  {10, {0x00, 0xAA, 0x55}},
    };
    for (const auto& c : cases) EXPECT_EQ(display_color_rgb(c.color), c.rgb) << c.color;
    EXPECT_EQ(text_color_rgb(6), (std::array<std::uint8_t, 3>{0xAA, 0x55, 0x00}));
    EXPECT_EQ(text_color_rgb(11), (std::array<std::uint8_t, 3>{0x55, 0xFF, 0xFF}));
    EXPECT_EQ(text_color_rgb(14), (std::array<std::uint8_t, 3>{0xFF, 0xFF, 0x55}));
}

// With the default palette every attribute shows as the text colour of the same number.
TEST(Colours, DefaultPaletteShowsThePcColours) {
    DisplayModel model = graphics_model();
    model.set_palette(3, 63);
    model.reset_palette();
    for (int a = 0; a < palette_size; ++a)
        EXPECT_EQ(display_color_rgb(model.palette(a)), text_color_rgb(a)) << a;
    model.set_palette(1, 62);
    EXPECT_EQ(model.palette(1), 62);
}

std::array<std::uint8_t, 3> rgb_at(const RgbImage& image, int x, int y) {
    const auto at = static_cast<std::size_t>((y * image.width + x) * 3);
    return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

TEST(Render, EachModeAtItsOwnSize) {
    DisplayModel model;
    model.set_text_color(14, 1);
    model.clear_screen();
    model.show_cursor(false);
    model.print_text("|");
    RgbImage image = model.render();
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 350);
    EXPECT_EQ(rgb_at(image, 639, 349), text_color_rgb(1));
    bool yellow_in_cell = false;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) yellow_in_cell |= rgb_at(image, x, y) == text_color_rgb(14);
    EXPECT_TRUE(yellow_in_cell);

    model.set_mode(2);
    EXPECT_EQ(model.render().height, 200);

    model.set_mode(9);
    model.set_palette(4, 57);
    model.set_pixel(10, 20, 4);
    image = model.render();
    EXPECT_EQ(image.height, 350);
    EXPECT_EQ(rgb_at(image, 10, 20), display_color_rgb(57));
    EXPECT_EQ(rgb_at(image, 11, 20), display_color_rgb(0));
}

// The cursor is the bottom two rows of its cell in the cell's foreground; the picture without it
// is what the model shows with the cursor hidden, and the model keeps its cursor.
TEST(Render, TheCursorIsAnUnderlineThatThePictureWithoutItLeavesOut) {
    DisplayModel model;
    model.set_text_color(14, 1);
    model.clear_screen();
    model.move_cursor(2, 3);
    const RgbImage with_cursor = model.render();
    const RgbImage without_cursor = model.render_without_cursor();
    EXPECT_EQ(rgb_at(with_cursor, 2 * 8, 2 * 14 - 1), text_color_rgb(14));
    EXPECT_EQ(rgb_at(with_cursor, 2 * 8, 2 * 14 - 3), text_color_rgb(1));
    EXPECT_EQ(rgb_at(without_cursor, 2 * 8, 2 * 14 - 1), text_color_rgb(1));
    EXPECT_TRUE(model.cursor_visible());

    DisplayModel hidden = model;
    hidden.show_cursor(false);
    EXPECT_EQ(without_cursor.rgb, hidden.render().rgb);
    EXPECT_EQ(hidden.render_without_cursor().rgb, hidden.render().rgb);
}

}  // namespace
}  // namespace velmarin
