// The derivative passes: quotients, flags, segment places and colours, tangents, and the key flow.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "graph/curve.h"
#include "graph/derivative.h"
#include "graph/graph_window.h"
#include "graph_test_support.h"

namespace velmarin {
namespace {

using testing::Call;
using testing::GraphRun;
using testing::Window;

constexpr int colors[] = {0, 12, 13, 14, 10};

// The curve pass for an rpn function, ready for the derivative passes.
void plot(GraphRun& run) {
    ASSERT_TRUE(run.translate());
    curve_pass(run.program);
    run.screen.forget();
}

const SampleRow& row(const GraphRun& run, int i) { return run.program.samples.rows[i]; }

TEST(DerivativePass, FirstDerivativeOfSquareIsTwoXFromColumnThree) {
    GraphRun run({}, "x sqr");
    plot(run);
    derivative_pass(run.program, 1, false);
    const std::vector<Call> segments = run.screen.of("draw_line");
    ASSERT_EQ(segments.size(), 637u);  // formed at columns 4 to 640
    const GraphWindow w = graph_window(run.program.settings);
    for (const Call& s : segments) {
        const double i = s.args[0];
        EXPECT_EQ(s.args[2], i - 1);
        EXPECT_EQ(s.args[4], 12);
        // The backward quotient x_i + x_(i-1) lies half a row below the line 2x.
        EXPECT_NEAR(s.args[1], value_to_row(w, 2 * column_to_x(w, i)), 0.5 + 1e-9) << i;
    }
    EXPECT_EQ(segments.front().args[0], 4);
    EXPECT_EQ(segments.front().args[2], 3);
    // It leaves the graph area through the top just right of the middle.
    EXPECT_TRUE(row_on_graph(segments[320 - 4].args[1]));
    EXPECT_LT(segments[321 - 4].args[1], 0);
}

TEST(DerivativePass, ColumnZeroIsTakenAgainstThePreviousPassLastColumnAndNotDrawn) {
    GraphRun run({}, "x sqr", Notation::rpn, {}, 7);  // the curve pass ends at column 637
    plot(run);
    derivative_pass(run.program, 1, false);
    const double x637 = 637.0 / 640;
    EXPECT_DOUBLE_EQ(row(run, 0).d1, (0 - x637 * x637) / (0 - x637));
    for (const Call& s : run.screen.of("draw_line")) EXPECT_GT(s.args[0], 0);
}

// f = x: the first derivative is 1 along the top row; the others are 0 along the bottom row.
TEST(DerivativePass, LineHasDerivativesOneThenZero) {
    GraphRun run({}, "x");
    plot(run);
    struct Case {
        int order;
        double row;
    } const cases[] = {{1, 0}, {2, 320}, {3, 320}, {4, 320}};
    for (const Case& c : cases) {
        run.screen.forget();
        derivative_pass(run.program, c.order, false);
        const std::vector<Call> segments = run.screen.of("draw_line");
        ASSERT_FALSE(segments.empty()) << c.order;
        for (const Call& s : segments) {
            EXPECT_EQ(s.args[1], c.row) << c.order;
            EXPECT_EQ(s.args[3], c.row) << c.order;
            EXPECT_EQ(s.args[4], colors[c.order]);
        }
    }
    for (int i = 10; i <= 640; ++i) {
        EXPECT_EQ(row(run, i).d1, 1);
        EXPECT_EQ(row(run, i).d2, 0);
        EXPECT_EQ(row(run, i).d3, 0);
    }
}

// The first segment of each order with n = 10: where it is formed and where it is drawn.
TEST(DerivativePass, HigherOrdersDrawFurtherLeftAndStartLater) {
    GraphRun run({}, "x", Notation::rpn, {}, 10);
    plot(run);
    struct Case {
        int order;
        double near_column, far_column;
    } const cases[] = {{1, 20, 10}, {2, 40, 30}, {3, 50, 40}, {4, 50, 40}};
    for (const Case& c : cases) {
        run.screen.forget();
        derivative_pass(run.program, c.order, false);
        const std::vector<Call> segments = run.screen.of("draw_line");
        ASSERT_FALSE(segments.empty()) << c.order;
        EXPECT_EQ(segments.front().args[0], c.near_column) << c.order;
        EXPECT_EQ(segments.front().args[2], c.far_column) << c.order;
    }
}

TEST(DerivativePass, SineGivesCosineMinusSineMinusCosineAndSine) {
    GraphRun run({}, "x sin", Notation::rpn, {0, 6.28, -1, 1});
    plot(run);
    const GraphWindow w = graph_window(run.program.settings);
    const double dx = 6.28 / 640;
    double leftmost_before = 0;
    for (int order = 1; order <= 4; ++order) {
        run.screen.forget();
        derivative_pass(run.program, order, false);
        const std::vector<Call> segments = run.screen.of("draw_line");
        ASSERT_FALSE(segments.empty());
        double leftmost = 640;
        for (const Call& s : segments) {
            EXPECT_EQ(s.args[4], colors[order]);
            leftmost = std::min(leftmost, s.args[2]);
        }
        EXPECT_GT(leftmost, leftmost_before) << order;
        leftmost_before = leftmost;
        if (order == 4) {
            // Drawn two columns left of where it is formed, it follows sin there.
            for (const Call& s : segments) {
                const double column = s.args[0];
                EXPECT_NEAR(s.args[1], value_to_row(w, std::sin(column_to_x(w, column))), 2) << column;
            }
        }
    }
    // Backward quotients: order k lags k/2 columns behind its column.
    for (int i = 20; i <= 640; i += 20) {
        const double x = row(run, i).x;
        EXPECT_NEAR(row(run, i).d1, std::cos(x - dx / 2), 1e-4) << i;
        EXPECT_NEAR(row(run, i).d2, -std::sin(x - dx), 1e-4) << i;
        EXPECT_NEAR(row(run, i).d3, -std::cos(x - 1.5 * dx), 1e-4) << i;
    }
}

// Which columns i of a pass formed a segment; the segment's near end tells, per order.
std::set<int> forming_columns(const GraphRun& run, int order) {
    const int lag = order == 1 ? 0 : order == 4 ? 2 : 1;
    std::set<int> columns;
    for (const Call& s : run.screen.of("draw_line")) columns.insert(static_cast<int>(s.args[0]) + lag);
    return columns;
}

// f = x on the default window, undefined at column 300 (the fallback -1 stored there), as the
// curve pass leaves it: connect is 0 there and at the next column.
TEST(DerivativePass, BreaksAroundAnUndefinedColumnWidenWithEachOrder) {
    GraphRun run;
    SampleTable& samples = run.program.samples;
    for (int i = 0; i <= 640; ++i) {
        samples.rows[i] = {.f_value = i / 640.0, .connect = 1, .d1_valid = 1, .d2_valid = 1, .d3_valid = 1,
                           .x = i / 640.0};
    }
    samples.rows[0].connect = 0;
    samples.rows[300].f_value = -1;
    samples.rows[300].connect = 0;
    samples.rows[301].connect = 0;
    run.program.plot.prev_column = 640;

    const int last_missing[] = {0, 302, 306, 310, 314};
    for (int order = 1; order <= 4; ++order) {
        run.screen.forget();
        derivative_pass(run.program, order, false);
        const std::set<int> formed = forming_columns(run, order);
        for (int i = 250; i <= 350; ++i) {
            const bool in_break = i >= 300 && i <= last_missing[order];
            EXPECT_EQ(formed.count(i) == 0, in_break) << "order " << order << " column " << i;
        }
    }
    for (int i = 300; i <= 305; ++i) EXPECT_EQ(samples.rows[i].d1_valid, 0) << i;
    EXPECT_EQ(samples.rows[306].d1_valid, 1);
}

TEST(DerivativePass, FlagWritesBeyondTheLastRowAreDropped) {
    // A quotient off the graph at column 640 clears rows 640, 642 and 644: only 640 exists.
    GraphRun run({}, "x 10 *", Notation::rpn, {0, 1, 0, 1});
    plot(run);
    derivative_pass(run.program, 1, false);
    EXPECT_EQ(row(run, 640).d1_valid, 0);
    EXPECT_EQ(row(run, 640).d1, 10);
}

// With a step below 1 several columns share a table row; such columns form no quotient.
TEST(DerivativePass, StepsBelowOneNeverDivideByZero) {
    for (const double n : {0.5, 0.01}) {
        GraphRun run({}, "x", Notation::rpn, {}, n);
        plot(run);
        for (int order = 1; order <= 4; ++order) {
            derivative_pass(run.program, order, false);
            EXPECT_TRUE(std::isfinite(run.program.plot.last_value)) << n << " order " << order;
        }
        for (int i = 0; i <= 640; ++i) {
            ASSERT_TRUE(std::isfinite(row(run, i).d1) && std::isfinite(row(run, i).d2) &&
                        std::isfinite(row(run, i).d3))
                << n << " row " << i;
        }
        EXPECT_EQ(row(run, 320).d1, 1) << n;
        for (const Call& s : run.screen.of("draw_line")) {
            for (const double a : s.args) ASSERT_TRUE(std::isfinite(a)) << n;
        }
    }
}

// Tangents with n = 1: the columns 21, 24, ..., 618 where the curve's row is strictly between
// 20 and 300, each saved, drawn, shown 0.1 s and restored before the derivative's segment.
TEST(Tangents, FlashOnEveryThirdColumnInsideTheArea) {
    struct Case {
        std::string function;
        std::string key;
        double n;
        int count;
        double first, last;
    } const cases[] = {
        {"0.5", "t", 1, 200, 21, 618},
        {"x", "t", 1, 186, 42, 597},  // rows 320 - i/2 inside (20, 300): 40 < i < 600
        {"0.5", "T", 1, 0, 0, 0},
        {"0.5", "t", 0.5, 200, 21, 618},  // one tangent per rounded column
        {"0.5", "t", 0.01, 200, 21, 618},
    };
    for (const Case& c : cases) {
        GraphRun run({"q"}, c.function, Notation::rpn, {}, c.n);
        plot(run);
        plot_first_derivative(run.program, c.key);
        const std::vector<Call> saved = run.screen.of("save_rect");
        const std::vector<Call> restored = run.screen.of("restore_rect");
        ASSERT_EQ(saved.size(), static_cast<std::size_t>(c.count)) << c.function << " n " << c.n;
        ASSERT_EQ(restored.size(), saved.size());
        EXPECT_EQ(run.screen.of("wait_seconds").size(), saved.size());
        EXPECT_NEAR(run.screen.inner().clock_s(), 0.1 * c.count, 1e-9);
        if (c.count == 0) continue;
        EXPECT_EQ(saved.front().args[0] + 20, c.first);
        EXPECT_EQ(saved.back().args[0] + 20, c.last);
        for (std::size_t k = 0; k < saved.size(); ++k) {
            const double i = saved[k].args[0] + 20;
            const double fy = saved[k].args[1] + 20;
            EXPECT_EQ(std::fmod(std::nearbyint(i), 3), 0);
            EXPECT_EQ(saved[k].args[2], i + 20);
            EXPECT_EQ(saved[k].args[3], fy + 20);
            EXPECT_EQ(restored[k].args[0], i - 20);
            EXPECT_EQ(restored[k].args[1], fy - 20);
        }
    }
}

TEST(Tangents, DerivativeSegmentIsDrawnAfterTheRestore) {
    GraphRun run({"q"}, "0.5");
    plot(run);
    plot_first_derivative(run.program, "t");
    const std::vector<Call>& calls = run.screen.calls();
    int checked = 0;
    for (std::size_t k = 0; k + 1 < calls.size(); ++k) {
        if (calls[k].op != "restore_rect") continue;
        const Call& next = calls[k + 1];
        ASSERT_EQ(next.op, "draw_line");
        EXPECT_EQ(next.args[4], 12);
        EXPECT_EQ(next.args[0], calls[k].args[0] + 20);
        ++checked;
    }
    EXPECT_EQ(checked, 200);
}

TEST(Tangents, SlopeChoosesARowHighOrAColumnWideSegment) {
    const GraphWindow w{0, 1, 0, 1};  // slope_to_pixels(q) = q / 2
    const double i = 100, fy = 150;
    struct Case {
        double q;
        double x1, y1, x2, y2;
    } const cases[] = {
        {0, 120, 150, 80, 150},    // horizontal
        {2, 120, 130, 80, 170},    // exactly 1 in pixels: 40 columns wide
        {4, 110, 130, 90, 170},    // 2: 40 rows high
        {-4, 90, 130, 110, 170},   // -2
        {-2, 120, 170, 80, 130},   // exactly -1: 40 columns wide
    };
    for (const Case& c : cases) {
        testing::RecordingScreen screen;
        flash_tangent(screen, w, i, fy, c.q);
        const std::vector<Call>& calls = screen.calls();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0].op, "save_rect");
        EXPECT_EQ(calls[0].args, (std::vector<double>{80, 130, 120, 170}));
        EXPECT_EQ(calls[1].op, "draw_line");
        EXPECT_EQ(calls[1].args, (std::vector<double>{c.x1, c.y1, c.x2, c.y2, 14})) << c.q;
        EXPECT_EQ(calls[2].op, "wait_seconds");
        EXPECT_EQ(calls[2].args[0], 0.1);
        EXPECT_EQ(calls[3].op, "restore_rect");
        EXPECT_EQ(calls[3].args, (std::vector<double>{80, 130}));
    }
}

}  // namespace
}  // namespace velmarin
