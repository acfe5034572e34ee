// The derivative passes: quotients, flags, segment places and colours, tangents, and the key flow.
#include "graph/derivative.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "graph/curve.h"
#include "graph/graph_window.h"
#include "graph_test_support.h"

namespace velmarin {
namespace {

using testing::Call;
using testing::GraphFixture;
using testing::Window;

constexpr int colors[] = {0, 12, 13, 14, 10};

// The curve pass for an rpn function, ready for the derivative passes.
void plot(GraphFixture& run) {
    ASSERT_TRUE(run.translate());
    curve_pass(run.program);
    run.screen.forget();
}

const SampleRow& row(const GraphFixture& run, int i) {
    return run.program.samples.rows[i];
}

TEST(DerivativePass, FirstDerivativeOfSquareIsTwoXFromColumnThree) {
    GraphFixture run({}, "x sqr");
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
    GraphFixture run({}, "x sqr", Notation::rpn, {}, 7);  // the curve pass ends at column 637
    plot(run);
    derivative_pass(run.program, 1, false);
    const double x637 = 637.0 / 640;
    EXPECT_DOUBLE_EQ(row(run, 0).d1, (0 - x637 * x637) / (0 - x637));
    for (const Call& s : run.screen.of("draw_line")) EXPECT_GT(s.args[0], 0);
}

// f = x: the first derivative is 1 along the top row; the others are 0 along the bottom row.
TEST(DerivativePass, LineHasDerivativesOneThenZero) {
    GraphFixture run({}, "x");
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
    GraphFixture run({}, "x", Notation::rpn, {}, 10);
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

// How many columns left of the column that forms it an order draws its segment.
int drawn_lag(int order) {
    return order == 1 ? 0 : order == 4 ? 2 : 1;
}

// The row of the quotient of an order formed at column c (n = 1); order 4 stores none.
double formed_row(const GraphFixture& run, int order, int c) {
    const SampleRow& here = row(run, c);
    const SampleRow& before = row(run, c - 1);
    const double q = order == 1   ? here.d1
                     : order == 2 ? here.d2
                     : order == 3 ? here.d3
                                  : (here.d3 - before.d3) / (here.x - before.x);
    return value_to_row(graph_window(run.program.settings), q);
}

TEST(DerivativePass, SineGivesCosineMinusSineMinusCosineAndSine) {
    GraphFixture run({}, "x sin", Notation::rpn, {0, 6.28, -1, 1});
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
            // The near end has the row formed at the column, the far end the one before.
            const int c = static_cast<int>(s.args[0]) + drawn_lag(order);
            EXPECT_EQ(s.args[1], formed_row(run, order, c)) << order << " at " << c;
            EXPECT_EQ(s.args[3], formed_row(run, order, c - 1)) << order << " at " << c;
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
std::set<int> forming_columns(const GraphFixture& run, int order) {
    std::set<int> columns;
    for (const Call& s : run.screen.of("draw_line")) {
        columns.insert(static_cast<int>(s.args[0]) + drawn_lag(order));
    }
    return columns;
}

// f = x with a fault at column 300, in a sample table as the curve pass leaves it, and the
// columns 300 to last where each order forms no segment (last 299: no break). Columns are
// 1/1024 apart, so every quotient is exact and only the fault clears flags.
// - undefined there: the fallback -1 stored, connect 0 there and at the next column;
// - a jump of 1/8 there, on the graph: only the first derivative's one quotient leaves the
//   window, and its flag clearing at rows 300, 302 and 304 breaks the orders above.
TEST(DerivativePass, BreaksAroundAFaultWidenWithEachOrder) {
    struct Case {
        const char* fault;
        bool undefined;
        int last_missing[5];
    } const cases[] = {
        {"undefined", true, {0, 302, 306, 310, 314}},
        {"jump", false, {0, 299, 305, 309, 313}},
    };
    for (const Case& c : cases) {
        GraphFixture run({}, "x", Notation::rpn, {0, 0.625, 0, 1});
        SampleTable& samples = run.program.samples;
        for (int i = 0; i <= 640; ++i) {
            const double x = i / 1024.0;
            samples.rows[i] = {
                .f_value = x, .connect = 1, .d1_valid = 1, .d2_valid = 1, .d3_valid = 1, .x = x};
            if (!c.undefined && i >= 300) samples.rows[i].f_value += 0.125;
        }
        samples.rows[0].connect = 0;
        if (c.undefined) {
            samples.rows[300].f_value = -1;
            samples.rows[300].connect = 0;
            samples.rows[301].connect = 0;
        }
        run.program.plot.prev_column = 640;

        for (int order = 1; order <= 4; ++order) {
            run.screen.forget();
            derivative_pass(run.program, order, false);
            const std::set<int> formed = forming_columns(run, order);
            for (int i = 250; i <= 350; ++i) {
                const bool in_break = i >= 300 && i <= c.last_missing[order];
                EXPECT_EQ(formed.count(i) == 0, in_break) << c.fault << " order " << order << " column " << i;
            }
        }
    }
}

// The rows cleared around a fault are those of the columns i + 1, i + 2 and i + 4, each rounded
// half to even: with n = 1.5 the fault at column 1.5 clears rows 2, 4 and 6 and leaves the
// visited row 3 valid for the second order.
TEST(DerivativePass, FlagsClearedAtHalfColumnsFollowTheRoundedColumns) {
    struct Case {
        double fault;           // the column whose connect is 0
        std::set<int> cleared;  // rows 1 to 12 whose d1_valid the first order clears
    } const cases[] = {
        {1.5, {2, 4, 6}},  // 2.5 rounds to row 2, 3.5 to 4, 5.5 to 6
        {4.5, {4, 6, 8}},  // 5.5 and 6.5 both round to row 6
        {6, {6, 7, 8, 10}},
    };
    for (const Case& c : cases) {
        GraphFixture run({}, "x", Notation::rpn, {}, 1.5);
        SampleTable& samples = run.program.samples;
        for (int i = 0; i <= 640; ++i) {
            samples.rows[i] = {.f_value = i / 640.0, .connect = 1, .d1_valid = 1, .x = i / 640.0};
        }
        samples.rows[sample_row_of(c.fault)].connect = 0;
        run.program.plot.prev_column = 639;
        derivative_pass(run.program, 1, false);
        for (int r = 1; r <= 12; ++r) {
            EXPECT_EQ(row(run, r).d1_valid, c.cleared.count(r) ? 0 : 1) << c.fault << " row " << r;
        }
    }
}

TEST(DerivativePass, FlagWritesBeyondTheLastRowAreDropped) {
    // Quotients of 10 lie far above the graph: at columns 637 to 640 the flag clearing aims at
    // rows up to 644, of which only those to 640 exist. The run's other records stay intact.
    GraphFixture run({}, "x 10 *", Notation::rpn, {0, 1, 0, 1});
    plot(run);
    derivative_pass(run.program, 1, false);
    for (int i = 630; i <= 640; ++i) EXPECT_EQ(row(run, i).d1_valid, 0) << i;
    EXPECT_NEAR(row(run, 640).d1, 10, 1e-9);
    EXPECT_EQ(run.program.plot.prev_column, 640);
    EXPECT_EQ(run.program.plot.last_value, row(run, 640).d1);
    EXPECT_DOUBLE_EQ(run.program.plot.lower_limit, 0);
}

// With a step below 1 several columns share a table row, and so their x: only the first of
// them forms a quotient, against the last column that did.
TEST(DerivativePass, StepsBelowOneNeverDivideByZero) {
    for (const double n : {0.5, 0.01}) {
        GraphFixture run({}, "x", Notation::rpn, {}, n);
        plot(run);
        for (int order = 1; order <= 4; ++order) {
            derivative_pass(run.program, order, false);
            EXPECT_TRUE(std::isfinite(run.program.plot.last_value)) << n << " order " << order;
            if (order == 1) {
                for (const Call& s : run.screen.of("draw_line")) {
                    EXPECT_NE(sample_row_of(s.args[0]), sample_row_of(s.args[2])) << n << " at " << s.args[0];
                }
            }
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

// Tangents at the columns 21, 24, ..., 618 where the curve's row is strictly between 20 and
// 300, each saved, drawn, shown 0.1 s and restored. With a step below 1 the first visited
// column that rounds to such a column shows it: 20.5 rounds to 20, 617.5 to 618.
TEST(Tangents, FlashOnEveryThirdColumnInsideTheArea) {
    struct Case {
        std::string function;
        std::string key;
        double n;
        int count;
        double first, last;  // the columns of the first and last tangent
    } const cases[] = {
        {"0.5", "t", 1, 200, 21, 618},
        {"x", "t", 1, 186, 42, 597},  // rows 320 - i/2 inside (20, 300): 40 < i < 600
        {"0.5", "T", 1, 0, 0, 0},
        // A finer step shows the tangents of the whole columns, as a step of 1 does.
        {"0.5", "t", 0.5, 200, 21, 618},
        {"0.5", "t", 0.01, 200, 21, 618},
    };
    for (const Case& c : cases) {
        GraphFixture run({"q"}, c.function, Notation::rpn, {}, c.n);
        plot(run);
        plot_first_derivative(run.program, c.key);
        const std::vector<Call> saved = run.screen.of("save_rect");
        const std::vector<Call> restored = run.screen.of("restore_rect");
        ASSERT_EQ(saved.size(), static_cast<std::size_t>(c.count)) << c.function << " n " << c.n;
        ASSERT_EQ(restored.size(), saved.size());
        EXPECT_EQ(run.screen.of("wait_seconds").size(), saved.size());
        EXPECT_NEAR(run.screen.inner().clock_s(), 0.1 * c.count, 1e-9);
        if (c.count == 0) continue;
        EXPECT_NEAR(saved.front().args[0] + 20, c.first, 0.011) << c.n;
        EXPECT_NEAR(saved.back().args[0] + 20, c.last, 0.011) << c.n;
        std::set<int> columns;
        for (std::size_t k = 0; k < saved.size(); ++k) {
            const double i = saved[k].args[0] + 20;
            const double fy = saved[k].args[1] + 20;
            columns.insert(sample_row_of(i));
            EXPECT_EQ(sample_row_of(i) % 3, 0) << i;
            EXPECT_EQ(saved[k].args[2], i + 20);
            EXPECT_EQ(saved[k].args[3], fy + 20);
            EXPECT_EQ(restored[k].args[0], i - 20);
            EXPECT_EQ(restored[k].args[1], fy - 20);
        }
        EXPECT_EQ(columns.size(), saved.size()) << "one tangent per column, n " << c.n;
    }
}

// Every tangent is erased exactly: the screen after the pass is the same with "t" as with "T".
TEST(Tangents, LeaveTheScreenAsTheyFoundIt) {
    std::vector<std::uint8_t> planes[2];
    for (const int with_tangents : {0, 1}) {
        GraphFixture run({"q"}, "x sqr", Notation::rpn, {0, 1, 0, 1});
        run.screen.set_mode(9);
        plot(run);
        plot_first_derivative(run.program, with_tangents ? "t" : "T");
        EXPECT_EQ(run.screen.of("save_rect").empty(), !with_tangents);
        planes[with_tangents] = run.screen.at_key().attribute_plane();
    }
    EXPECT_TRUE(planes[0] == planes[1]);
}

TEST(Tangents, DerivativeSegmentIsDrawnAfterTheRestore) {
    GraphFixture run({"q"}, "0.5");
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
        {0, 120, 150, 80, 150},   // horizontal
        {2, 120, 130, 80, 170},   // exactly 1 in pixels: 40 columns wide
        {4, 110, 130, 90, 170},   // 2: 40 rows high
        {-4, 90, 130, 110, 170},  // -2
        {-2, 120, 170, 80, 130},  // exactly -1: 40 columns wide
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
        EXPECT_EQ(calls[3].args, (std::vector<double>{80, 130, 41, 41}));
    }
}

}  // namespace
}  // namespace velmarin
