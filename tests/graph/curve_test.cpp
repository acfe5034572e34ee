// The curve pass: visited columns, sample rows, pieces of the curve, the legend and the first key.
#include "graph/curve.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graph/graph_screen.h"
#include "graph_test_support.h"

namespace velmarin {
namespace {

using testing::Call;
using testing::GraphFixture;
using testing::Window;

TEST(Curve, DefaultGraphIsTheJoinedDiagonalAndQLeaves) {
    GraphFixture run({"q"}, "x", Notation::aos);
    EXPECT_EQ(open_graph_screen(run.program), GraphEnd::back_to_form);

    const std::vector<Call> points = run.screen.in_color("set_pixel", 11);
    ASSERT_EQ(points.size(), 641u);  // one evaluation per column 0 to 640
    const std::vector<Call> segments = run.screen.in_color("draw_line", 11);
    ASSERT_EQ(segments.size(), 640u);
    for (int i = 0; i <= 640; ++i) {
        EXPECT_EQ(points[i].args[0], i);
        EXPECT_EQ(points[i].args[1], 320 - i / 2.0);
        const SampleRow& row = run.program.samples.rows[i];
        EXPECT_EQ(row.x, i / 640.0);
        EXPECT_EQ(row.f_value, i / 640.0);
        EXPECT_EQ(row.connect, i == 0 ? 0 : 1);
        EXPECT_EQ(row.d1_valid + row.d2_valid + row.d3_valid, 3);
        if (i > 0) {
            EXPECT_EQ(segments[i - 1].args,
                      (std::vector<double>{double(i), 320 - i / 2.0, i - 1.0, 320 - (i - 1) / 2.0, 11}));
        }
    }
    EXPECT_EQ(run.screen.at_key().pixel(100, 270), 11);
    EXPECT_EQ(run.screen.at_key().pixel(100, 269), 0);

    // The key after the curve, then the display reset that ends every graph.
    const std::vector<Call>& calls = run.screen.calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 3].op, "read_key");
    EXPECT_EQ(calls[calls.size() - 2].args, std::vector<double>{2});
    EXPECT_EQ(calls[calls.size() - 1].args, std::vector<double>{0});
    EXPECT_EQ(calls.back().op, "set_mode");
}

TEST(Curve, VisitsEveryNthColumnUpTo640) {
    struct Case {
        double n;
        std::size_t count;
        double last;
    } const cases[] = {{320, 3, 640}, {7, 92, 637}, {1.5, 427, 639}, {0.5, 1281, 640}};
    for (const Case& c : cases) {
        GraphFixture run({}, "0.5", Notation::rpn, {}, c.n);
        ASSERT_TRUE(run.translate());
        curve_pass(run.program);
        const std::vector<Call> points = run.screen.of("set_pixel");
        ASSERT_EQ(points.size(), c.count) << c.n;
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_DOUBLE_EQ(points[k].args[0], static_cast<double>(k) * c.n) << c.n;
        }
        EXPECT_DOUBLE_EQ(run.program.plot.prev_column, c.last);
        EXPECT_DOUBLE_EQ(run.program.plot.column, c.last);
    }
}

TEST(Curve, UndefinedValuesAreLeftOutAndTheCurveStartsAsAPoint) {
    GraphFixture run({}, "sqrt x", Notation::aos, {-1, 1, 0, 1});
    ASSERT_TRUE(run.translate());
    curve_pass(run.program);
    const std::vector<Call> points = run.screen.of("set_pixel");
    ASSERT_EQ(points.size(), 321u);
    EXPECT_EQ(points.front().args, (std::vector<double>{320, 320, 11}));
    const std::vector<Call> segments = run.screen.of("draw_line");
    ASSERT_EQ(segments.size(), 320u);
    EXPECT_EQ(segments.front().args[0], 321);
    EXPECT_EQ(segments.front().args[2], 320);

    const SampleRow& undefined = run.program.samples.rows[100];
    EXPECT_EQ(undefined.f_value, -1);  // min_y - 1
    EXPECT_EQ(undefined.connect, 0);
    EXPECT_EQ(run.program.samples.rows[320].connect, 0);
    EXPECT_EQ(run.program.samples.rows[321].connect, 1);
}

TEST(Curve, LeavingThroughTheTopAndComingBackGivesTwoPieces) {
    // 2 - 8 (x - 0.5)^2 rises above 1 in the middle of the window.
    GraphFixture run({}, "2 x 0.5 - sqr 8 * -");
    ASSERT_TRUE(run.translate());
    curve_pass(run.program);
    const std::vector<Call> points = run.screen.of("set_pixel");
    const std::vector<Call> segments = run.screen.of("draw_line");
    int pieces = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (k == 0 || points[k].args[0] != points[k - 1].args[0] + 1) ++pieces;
    }
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(segments.size(), points.size() - 2);
    for (const Call& s : segments) EXPECT_EQ(s.args[0] - s.args[2], 1);
    EXPECT_LT(points.size(), 641u);
}

TEST(Curve, VariableVStartsFromWhatThePassBeforeLeft) {
    GraphFixture run({}, "v 1 +");
    ASSERT_TRUE(run.translate());
    curve_pass(run.program);  // the first graph of the run: v starts at 0
    EXPECT_EQ(run.program.samples.rows[0].f_value, 1);
    EXPECT_EQ(run.program.samples.rows[640].f_value, 641);
    curve_pass(run.program);  // the same settings again go on from 641
    EXPECT_EQ(run.program.samples.rows[0].f_value, 642);
    EXPECT_EQ(run.program.samples.rows[10].f_value, 652);
    EXPECT_EQ(run.program.plot.last_value, 1282);
}

// What one graph leaves in the run's records (the flag of the last point, the previous column)
// does not reach into the next: the same settings draw the same picture again.
TEST(Curve, SecondGraphOfTheRunDrawsTheSame) {
    GraphFixture run({"q", "q"}, "x sqr");
    std::vector<std::uint8_t> planes[2];
    for (std::vector<std::uint8_t>& plane : planes) {
        EXPECT_EQ(open_graph_screen(run.program), GraphEnd::back_to_form);
        plane = run.screen.at_key().attribute_plane();
        EXPECT_EQ(run.program.samples.rows[0].connect, 0);
    }
    EXPECT_TRUE(planes[0] == planes[1]);
}

TEST(Curve, LegendShowsTheTranslatorInputOnRow23) {
    GraphFixture run({"q"}, "x", Notation::aos);
    open_graph_screen(run.program);
    // Read before leave_graph clears it: the legend is the last text of the curve.
    const std::vector<Call> texts = run.screen.of("print_text");
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2].text, "f(x) = ");
    EXPECT_EQ(texts.back().text, "x ");

    testing::RecordingScreen screen;
    GraphRecord record;
    show_legend(screen, record, "x ");
    EXPECT_EQ(screen.model().text_row(23).substr(0, 10), "f(x) = x  ");
    EXPECT_EQ(record.legend, "f(x) = x ");
    EXPECT_TRUE(record.shown);
    EXPECT_EQ(screen.of("set_text_color").front().args[0], 11);
}

TEST(Curve, IntegralModeTakesEveryKeyToTheIntegral) {
    // "q" does not leave at once: the integral runs and waits for its own key.
    GraphFixture run({"q", "z"}, "x", Notation::aos);
    run.program.settings.calculus_mode = CalculusMode::integral;
    EXPECT_EQ(open_graph_screen(run.program), GraphEnd::back_to_form);
    EXPECT_EQ(run.screen.inner().keys_left(), 0u);
}

}  // namespace
}  // namespace velmarin
