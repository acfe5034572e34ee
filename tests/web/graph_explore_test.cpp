// The explored point, with the whole program run on a virtual screen up to a standing graph: its
// moves over the visited columns, its jumps to the chosen curve's points, the curves it follows
// and its readout against the sample table.
#include "web/graph_explore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "graph/graph_points.h"
#include "settings/settings_test_support.h"
#include "web/graph_tone.h"
#include "web/graph_words.h"
#include "web/tangent_readout.h"

namespace velmarin {
namespace {

using testing::run_program_with;
using Move = ExploreMove;

// After the title and the help page, which run_program_with passes.
const std::string sin_curve = "sin x{down}{down}{down}{down}{down}{down}6.28{down}-1{esc}";

ExplorePoint moved(GraphExplore& explore, const Program& program, const std::vector<Move>& moves) {
    ExplorePoint point;
    for (const Move move : moves) point = explore.move(program, move);
    return point;
}

TEST(GraphExplore, MovesOverTheVisitedColumnsAndStopsAtTheEnds) {
    struct Case {
        std::string script;
        std::vector<Move> moves;
        int column;
        std::string note;  // what the live region says before the readout
    };
    const std::string coarse = "sin x{up}{up}{up}5{esc}";  // a pixel step of 5
    const Case cases[] = {
        // The first move comes in from beyond the end it moves from.
        {sin_curve, {Move::column_right}, 0, ""},
        {sin_curve, {Move::ten_right}, 0, ""},
        {sin_curve, {Move::column_left}, 640, ""},
        {sin_curve, {Move::column_right, Move::column_right, Move::column_right}, 2, ""},
        {sin_curve, {Move::column_right, Move::ten_right, Move::ten_right, Move::column_left}, 19, ""},
        {sin_curve, {Move::column_left, Move::ten_left}, 630, ""},
        {sin_curve, {Move::column_right, Move::column_left}, 0, "At the graph's left end. "},
        {sin_curve, {Move::column_left, Move::ten_right}, 640, "At the graph's right end. "},
        {coarse, {Move::column_right, Move::column_right}, 5, ""},
        {coarse, {Move::column_right, Move::ten_right}, 50, ""},
    };
    for (const Case& c : cases) {
        const auto run = run_program_with(c.script);
        GraphExplore explore;
        const ExplorePoint point = moved(explore, run->program, c.moves);
        EXPECT_EQ(point.column, c.column) << c.script;
        EXPECT_EQ(point.said, c.note + point.readout) << c.script;
    }
}

// Each curve's value as the picture shows it: f and its first derivative at their own rows, the
// second formed a row to the right, since orders 2 and 3 are drawn a step left of where they
// are formed; the derivative's first column has no segment.
TEST(GraphExplore, ReadsOutTheSampleTableAtTheColumn) {
    const auto run = run_program_with(sin_curve + "dd");
    const Program& program = run->program;
    GraphExplore explore;
    ExplorePoint point = explore.move(program, Move::column_right);
    EXPECT_EQ(point.readout, "x = 0.0000  f(x) = 0.0000  f'(x) undefined  f''(x) undefined  zero");
    for (const int column : {37, 150, 413, 600}) {
        while (point.column < column) point = explore.move(program, Move::column_right);
        const SampleRow& row = program.samples.rows[static_cast<std::size_t>(column)];
        const SampleRow& next = program.samples.rows[static_cast<std::size_t>(column + 1)];
        EXPECT_EQ(point.readout, "x = " + label_number(row.x) + "  f(x) = " + label_number(row.f_value) +
                                     "  f'(x) = " + label_number(row.d1) +
                                     "  f''(x) = " + label_number(next.d2))
            << column;
        const double r = 160 - 160 * row.f_value;  // y from -1 to 1 over rows 320 to 0
        EXPECT_NEAR(point.row, r, 1e-9) << column;
        EXPECT_DOUBLE_EQ(point.hz, tone_hz(row.f_value, -1, 1)) << column;
    }
}

// Point after point, each column with points of the chosen curve is reached in turn, its kinds
// read out; sin x has its maximum at pi / 2, column 160 of 640 columns over 0 to 6.28.
TEST(GraphExplore, JumpsToEachPointOfTheChosenCurveInTurn) {
    using Stop = std::pair<int, std::string>;  // a column with points, and their kinds
    for (const int curve : {0, 1, 2}) {
        const auto run = run_program_with(sin_curve + "dd");
        const Program& program = run->program;
        std::vector<Stop> expected;
        for (const GraphPoint& p : curve_points(program.samples, program.record, curve)) {
            const std::string name(point_kind_name(p.kind));
            if (expected.empty() || expected.back().first != p.column) {
                expected.push_back({p.column, name});
            } else if (expected.back().second.find(name) == std::string::npos) {
                expected.back().second += ", " + name;
            }
        }
        ASSERT_GE(expected.size(), 2u) << curve;
        GraphExplore explore;
        for (int k = 0; k < curve; ++k) EXPECT_EQ(explore.move(program, Move::next_curve).column, -1);
        std::vector<Stop> stops;
        for (ExplorePoint point = explore.move(program, Move::point_after); point.said == point.readout;
             point = explore.move(program, Move::point_after)) {
            stops.push_back({point.column, point.readout.substr(point.readout.rfind("  ") + 2)});
        }
        EXPECT_EQ(stops, expected) << curve;
        // Past the last point it stays, and says so; back again it lands on the one before.
        const ExplorePoint last = explore.move(program, Move::point_after);
        EXPECT_EQ(last.column, expected.back().first);
        EXPECT_EQ(last.said, "No point of interest of " + curve_title(program.record, curve) +
                                 " further right. " + last.readout);
        EXPECT_EQ(explore.move(program, Move::point_before).column, expected[expected.size() - 2].first);
    }
    const auto run = run_program_with(sin_curve);
    GraphExplore explore;
    const ExplorePoint top = moved(explore, run->program, {Move::point_after, Move::point_after});
    EXPECT_EQ(top.column, 160);
    EXPECT_EQ(top.readout, "x = 1.5700  f(x) = 1.0000  maximum");
}

TEST(GraphExplore, ChoosesTheCurvesDrawnInTurn) {
    struct Case {
        std::string script;
        std::vector<Move> moves;
        int curve;
        std::string note;
    };
    const std::string integral = "{down}{down}{down}{down}{enter}{esc}";
    const Case cases[] = {
        {sin_curve + "dd", {Move::next_curve}, 1, "1st derivative chosen."},
        {sin_curve + "dd", {Move::next_curve, Move::next_curve}, 2, "2nd derivative chosen."},
        {sin_curve + "dd", {Move::next_curve, Move::next_curve, Move::next_curve}, 0, "f(x) = sin x chosen."},
        {sin_curve + "dd", {Move::previous_curve}, 2, "2nd derivative chosen."},
        {integral + "i", {Move::next_curve}, 0, "Only f(x) = x is drawn."},
    };
    for (const Case& c : cases) {
        const auto run = run_program_with(c.script);
        GraphExplore explore;
        const ExplorePoint point = moved(explore, run->program, c.moves);
        EXPECT_EQ(point.curve, c.curve) << c.script;
        EXPECT_EQ(point.column, -1) << c.script;  // chosen before any move: not placed
        EXPECT_EQ(point.said, c.note) << c.script;
    }
}

TEST(GraphExplore, StartsAfreshOnAnotherGraphAndOnlyWhileOneStands) {
    const auto first = run_program_with(sin_curve + "dd");
    GraphExplore explore;
    moved(explore, first->program, {Move::next_curve, Move::ten_right, Move::ten_right});
    ASSERT_EQ(explore.point(first->program).curve, 1);
    ASSERT_EQ(explore.point(first->program).column, 10);
    // A derivative drawn since on the same graph keeps the point; another graph does not.
    const auto more = run_program_with(sin_curve + "ddd");
    EXPECT_EQ(explore.point(more->program).column, 10);
    EXPECT_EQ(explore.point(more->program).curve, 1);
    const auto other = run_program_with("cos x{esc}");
    const ExplorePoint afresh = explore.move(other->program, Move::column_right);
    EXPECT_EQ(afresh.column, 0);
    EXPECT_EQ(afresh.curve, 0);
    // On the form, and on the graph screen before its legend is up, there is nothing to explore.
    for (const std::string& script : {sin_curve + "q", std::string("sin({esc}")}) {
        const auto run = run_program_with(script);
        EXPECT_FALSE(graph_stands(run->program)) << script;
        EXPECT_EQ(explore.move(run->program, Move::column_right).column, -1) << script;
    }
}

}  // namespace
}  // namespace velmarin
