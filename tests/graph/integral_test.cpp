// Tests of integral mode: the shading, the sum and its report, and the running integral on
// both sides, run on a sample table filled as the curve pass fills it.
#include "graph/integral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "graph/curve.h"
#include "graph/graph_window.h"
#include "graph_test_support.h"

namespace velmarin {
namespace {

constexpr int shading = 10;
constexpr int curve = 11;
constexpr int running = 13;

struct Line {
    double x1, y1, x2, y2;
    int color;
};

using testing::Call;
using testing::Window;

// A graph in integral mode after the curve pass, with one key waiting to leave it.
struct IntegralGraph {
    testing::RecordingScreen screen;
    Program program{screen};

    IntegralGraph(Window w, float a, float b, const std::function<double(double)>& f) {
        Settings& s = program.settings;
        s.calculus_mode = CalculusMode::integral;
        s.min_x = w.min_x;
        s.max_x = w.max_x;
        s.min_y = w.min_y;
        s.max_y = w.max_y;
        s.limit_a = a;
        s.limit_b = b;
        const GraphWindow window = graph_window(s);
        for (int i = 0; i < sample_rows; ++i) {
            SampleRow& row = program.samples.rows[static_cast<std::size_t>(i)];
            row.x = column_to_x(window, i);
            row.f_value = f(row.x);
        }
        program.plot.prev_column = 640;  // where the curve pass ended
        screen.set_mode(9);
        screen.forget();
    }

    void run(const std::vector<std::string>& keys = {"q"}) {
        for (const std::string& key : keys) screen.push_key(key);
        integrate(program);
    }

    double sum() const { return screen.of("print_formatted").at(2).args[0]; }
    // The lines of one colour drawn before the report (the first loop) or after it.
    std::vector<Line> lines(int color, bool first_loop) const {
        std::vector<Line> out;
        bool before_report = true;
        for (const Call& c : screen.calls()) {
            if (c.op == "move_cursor") before_report = false;  // the report's, the only one
            if (c.op != "draw_line" || c.args[4] != color || before_report != first_loop) continue;
            out.push_back({c.args[0], c.args[1], c.args[2], c.args[3], color});
        }
        return out;
    }
    int pixel(int x, int y) const { return screen.at_key().pixel(x, y); }
    std::string report() const { return screen.at_key().text_row(24); }
};

double identity(double x) {
    return x;
}
double one(double) {
    return 1.0;
}

bool is_single(double v) {
    return static_cast<double>(static_cast<float>(v)) == v;
}

TEST(Integral, DefaultsShadeTheTriangleAndDrawTheParabola) {
    IntegralGraph g({}, 0.0f, 1.0f, identity);
    g.run();

    EXPECT_NEAR(g.sum(), 641.0 / 1280, 2e-6);
    EXPECT_TRUE(is_single(g.sum()));

    // One shading line per column 0..640, from the curve down to the axis at row 320.
    const auto shade = g.lines(shading, true);
    ASSERT_EQ(shade.size(), 641u);
    for (std::size_t i = 0; i < shade.size(); ++i) {
        const double column = static_cast<double>(i);
        EXPECT_EQ(shade[i].x1, column);
        EXPECT_EQ(shade[i].x2, column);
        EXPECT_DOUBLE_EQ(shade[i].y1, 320 - column / 2);
        EXPECT_EQ(shade[i].y2, 320.0);
    }
    EXPECT_EQ(g.screen.of("set_pixel").size(), 641u);

    // The running integral after column i is the right-end sum i(i+1)/2 strips of 1/640 by i/640.
    const auto integral = g.lines(running, true);
    ASSERT_EQ(integral.size(), 640u);
    for (std::size_t k = 0; k < integral.size(); ++k) {
        const double i = static_cast<double>(k + 1);
        EXPECT_EQ(integral[k].x1, i);
        EXPECT_EQ(integral[k].x2, i - 1);
        EXPECT_NEAR(integral[k].y1, 320 - 320 * i * (i + 1) / 2 / 409600, 1e-3) << "column " << i;
    }
    EXPECT_NEAR(integral.back().y1, 159.75, 1e-3);

    // Beyond b (640 to 639) and before a (column 0 only) nothing is drawn.
    EXPECT_TRUE(g.lines(running, false).empty());
}

TEST(Integral, ConstantOneFallsShortOfOneAndShadesTheWholeArea) {
    IntegralGraph g({}, 0.0f, 1.0f, one);
    g.run();

    // 640 single-precision additions of 1/640 lose a little; in double they would give 1.
    EXPECT_LT(g.sum(), 1.0);
    EXPECT_EQ(g.sum(), 0.9999936819076538);  // the float sum, to the last bit
    for (const Line& line : g.lines(shading, true)) {
        EXPECT_EQ(line.y1, 0.0);
        EXPECT_EQ(line.y2, 320.0);
    }
    EXPECT_EQ(g.pixel(600, 300), shading);
    EXPECT_EQ(g.pixel(100, 10), shading);
    EXPECT_EQ(g.pixel(320, 0), curve);
    EXPECT_EQ(g.pixel(320, 160), running);  // the diagonal from bottom left to top right
    EXPECT_EQ(g.pixel(100, 270), running);
}

TEST(Integral, LimitsReversedRunLeftwardsWithNegativeWidths) {
    IntegralGraph g({}, 1.0f, 0.0f, identity);
    g.program.plot.last_value = 42.5;
    g.run();

    EXPECT_NEAR(g.sum(), -639.0 / 1280, 2e-6);
    const auto shade = g.lines(shading, true);
    ASSERT_EQ(shade.size(), 641u);
    EXPECT_EQ(shade.front().x1, 640.0);
    EXPECT_EQ(shade.back().x1, 0.0);

    // The shading sets the rows of the last column it visits; v keeps the curve's value.
    EXPECT_EQ(g.program.plot.last_row, 320.0);
    EXPECT_EQ(g.program.plot.prev_row, 320.0);
    EXPECT_EQ(g.program.plot.last_value, 42.5);
}

// With the window 0..640 a column is its own x; fractional columns address the row they
// round to, halves to even, so 1.5 and 2.5 share row 2 and that strip has no width.
TEST(Integral, FractionalColumnsAddressRoundedRows) {
    struct Case {
        float a, b;
        std::size_t columns;
        double sum;
    };
    const Case cases[] = {
        {0.5f, 4.5f, 5, 2 * 2 + 0 + 2 * 4 + 0},  // rows 0, 2, 2, 4, 4
        {0.5f, 4.4f, 4, 2 * 2 + 0 + 2 * 4},      // the whole part of 3.9 is 3 strips
        {4.5f, 0.5f, 5, 0 - 2 * 2 + 0 - 2 * 0},  // rows 4, 4, 2, 2, 0
    };
    for (const Case& c : cases) {
        IntegralGraph g({0, 640, 0, 1}, c.a, c.b, identity);
        g.run();
        const auto shade = g.lines(shading, true);
        ASSERT_EQ(shade.size(), c.columns) << c.a << " to " << c.b;
        EXPECT_EQ(shade[1].x1, c.a < c.b ? 1.5 : 3.5);
        EXPECT_EQ(g.sum(), c.sum) << c.a << " to " << c.b;
    }
}

TEST(Integral, EqualLimitsDrawOutwardsUntilTheIntegralLeavesTheWindow) {
    // f = 1 with y from -0.31 to 0.31: the integral moves 1/1.24 rows a column from row 160 and
    // leaves the graph area 199 columns out on either side.
    IntegralGraph g({0, 1, -0.31, 0.31}, 0.5f, 0.5f, one);
    g.run();

    EXPECT_EQ(g.sum(), 0.0);
    EXPECT_EQ(g.lines(shading, true).size(), 1u);
    EXPECT_TRUE(g.lines(running, true).empty());

    double leftmost = 320, rightmost = 320;
    for (const Line& line : g.lines(running, false)) {
        EXPECT_TRUE(row_on_graph(line.y1) && row_on_graph(line.y2));
        leftmost = std::min(leftmost, line.x1);
        rightmost = std::max(rightmost, line.x1);
    }
    EXPECT_EQ(rightmost, 320.0 + 198);
    EXPECT_EQ(leftmost, 320.0 - 198);
    const auto after = g.lines(running, false);
    ASSERT_EQ(after.size(), 2u * 198);
    // Equal limits run rightwards: first beyond b, rising; then left of a, falling below 0.
    EXPECT_EQ(after.front().x1, 321.0);
    EXPECT_LT(after.front().y1, 160.0);
    EXPECT_EQ(after.back().x1, 320.0 - 198);
    EXPECT_GT(after.back().y1, 160.0);
}

TEST(Integral, FirstLoopDrawsOffTheGraphAndLeavesClippingToTheScreen) {
    // From column 160 to 480 the integral of 1 climbs off the top at column 359; beyond b it
    // stops at once, and before a it falls to row 289 at column 0, still on the graph.
    IntegralGraph g({0, 1, -0.31, 0.31}, 0.25f, 0.75f, one);
    g.run();

    const auto first = g.lines(running, true);
    ASSERT_EQ(first.size(), 320u);
    EXPECT_LT(first.back().y1, -90.0);

    const auto after = g.lines(running, false);
    ASSERT_EQ(after.size(), 160u);
    for (const Line& line : after) EXPECT_LT(line.x1, 160.0);
    EXPECT_EQ(after.back().x1, 0.0);
}

TEST(Integral, SineOverHalfAPeriodIsTwo) {
    IntegralGraph g({0, 3.2, -1.5, 1.5}, 0.0f, 3.14159f, [](double x) { return std::sin(x); });
    g.run();
    // 628 strips of 0.005 up to 3.14; right-end heights err by well under a strip's area.
    EXPECT_NEAR(g.sum(), 2.0, 1e-3);
}

// Windows no main-flow check rules out, or limits the main flow would refuse: nothing is drawn
// outside the table's columns, nothing hangs, and the report still appears.
TEST(Integral, DegenerateColumnsNeitherHangNorLeaveTheTable) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Window w;
        float a, b;
    };
    const Case cases[] = {
        {{-1e308, 1e308, 0, 1}, 0.0f, 1.0f},  // the width overflows: columns are not numbers
        {{-inf, 0, 0, 1}, -1.0f, 0.0f},      {{0, inf, 0, 1}, 0.0f, std::numeric_limits<float>::infinity()},
        {{0, inf, 0, 1}, 0.0f, 1.0f},  // both at column 0; the x values are not numbers
        {{0, 1, 0, 1}, -5.0f, 7.0f},   // limits outside the window
        {{0, 1, 0, 1}, 0.5f, 1e30f},         {{0, 1e-30, 0, 1}, 0.0f, 1e30f},
    };
    for (const Case& c : cases) {
        IntegralGraph g(c.w, c.a, c.b, identity);
        g.run();
        ASSERT_EQ(g.screen.of("print_formatted").size(), 3u);
        for (const Call& line : g.screen.of("draw_line")) {
            EXPECT_GE(line.args[0], -0.5);
            EXPECT_LE(line.args[0], 640.5);
        }
        EXPECT_EQ(g.screen.model().mode(), 0);
    }
}

TEST(Integral, EveryKeyLeavesTheGraph) {
    for (const std::string& key : {std::string("q"), std::string("x"), keys::extended(keys::scan_up)}) {
        IntegralGraph g({}, 0.0f, 1.0f, identity);
        g.run({key, "z"});
        EXPECT_EQ(g.screen.inner().keys_left(), 1u);
        EXPECT_EQ(g.screen.model().mode(), 0);
    }
    IntegralGraph waiting({}, 0.0f, 1.0f, identity);
    EXPECT_THROW(waiting.run({}), ScreenGone);
}

// Where f is undefined between a and b the integral is reported undefined, whatever min y is,
// and nothing is shaded or summed from the fallback value below the graph.
TEST(Integral, UndefinedColumnsMakeTheIntegralUndefined) {
    struct Case {
        std::string function;
        Window w;
        float a, b;
        std::string report;  // empty: a number, as for any defined function
    } const cases[] = {
        {"sqrt x", {-1, 1, -1, 1}, -1.0f, 1.0f, "Integral from -0.1000E+01 to  1.0000E+00 is undefined"},
        {"sqrt x", {-1, 1, -10, 1}, -1.0f, 1.0f, "Integral from -0.1000E+01 to  1.0000E+00 is undefined"},
        {"sqrt x", {-1, 1, -1, 1}, 1.0f, -0.5f, "Integral from  1.0000E+00 to -0.5000E+00 is undefined"},
        {"1/x", {-1, 1, -1.3, 1}, -1.0f, 1.0f, "Integral from -0.1000E+01 to  1.0000E+00 is undefined"},
        {"sqrt x", {-1, 1, -1, 1}, 0.0f, 1.0f, ""},
        {"sqrt x", {0, 1, 0, 1}, 0.0f, 1.0f, ""},
    };
    for (const Case& c : cases) {
        testing::GraphFixture run({"q"}, c.function, Notation::aos, c.w);
        run.program.settings.limit_a = c.a;
        run.program.settings.limit_b = c.b;
        ASSERT_TRUE(run.translate());
        curve_pass(run.program);
        run.screen.forget();
        integrate(run.program);
        const std::string report = run.screen.at_key().text_row(24);
        if (c.report.empty()) {
            EXPECT_EQ(report.find("undefined"), std::string::npos) << report;
        } else {
            EXPECT_EQ(report, c.report + std::string(80 - c.report.size(), ' ')) << c.function;
            EXPECT_EQ(run.screen.at_key().cell(24, 1).fg, running);
        }
        // No shading line starts from the fallback value.
        const double fallback_row = value_to_row(graph_window(run.program.settings), c.w.min_y - 1);
        for (const Call& line : run.screen.in_color("draw_line", shading)) {
            EXPECT_NE(line.args[1], fallback_row) << c.function;
        }
    }
}

// The number texts come last: the rest of the integral does not depend on them.
TEST(Integral, ReportOnRow24) {
    struct Case {
        float a, b;
        std::string text;
    };
    const Case cases[] = {
        {0.0f, 1.0f, "Integral from  0.0000E+00 to  1.0000E+00 is  5.01E-01"},
        {1.0f, 0.0f, "Integral from  1.0000E+00 to  0.0000E+00 is -0.50E+00"},
        {0.5f, 0.5f, "Integral from  5.0000E-01 to  5.0000E-01 is  0.00E+00"},
    };
    for (const Case& c : cases) {
        IntegralGraph g({}, c.a, c.b, identity);
        g.run();
        ASSERT_EQ(c.text.size(), 53u);
        EXPECT_EQ(g.report(), c.text + std::string(80 - 53, ' '));
        EXPECT_EQ(g.screen.at_key().cell(24, 1).fg, running);
    }
    IntegralGraph constant({}, 0.0f, 1.0f, one);
    constant.run();
    EXPECT_EQ(constant.report().substr(44, 9), " 1.00E+00");
    IntegralGraph sine({0, 3.2, -1.5, 1.5}, 0.0f, 3.14159f, [](double x) { return std::sin(x); });
    sine.run();
    EXPECT_EQ(sine.report().substr(44, 9), " 2.00E+00");
}

}  // namespace
}  // namespace velmarin
