// The points of interest of whole graphs, each typed on the form and drawn key by key, held
// against the exact answers to within one column; and the same search on records made by hand.
#include "graph/graph_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "graph/graph_window.h"
#include "settings/settings_test_support.h"

namespace velmarin {

// Points in failure messages.
void PrintTo(const GraphPoint& p, std::ostream* out) {
    *out << "{curve " << p.curve << ", " << point_kind_name(p.kind) << ", column " << p.column << ", x "
         << p.x << ", value " << p.value << "}";
}

namespace {

using testing::downs_to;

constexpr double pi = std::numbers::pi;
// The isnan branch in the first test picks out these expectations, so this has to be a NaN; with
// an ordinary number they would go to EXPECT_NEAR instead.
constexpr double undefined = not_recorded;

// One point the search has to report. Curve 0 is f and curve n its nth derivative; x is the exact
// place, which the found point may miss by up to one column.
struct Expected {
    int curve;
    PointKind kind;
    double x;
    std::optional<double> value;  // checked to 1e-3 where given; NaN: undefined
};

// PrintToString finds the PrintTo above through the namespace of GraphPoint, which is why that
// function stands outside the unnamed namespace. An empty list gives an empty string.
std::string listed(const std::vector<GraphPoint>& points) {
    std::string text;
    for (const GraphPoint& p : points) text += ::testing::PrintToString(p) + "\n";
    return text;
}

// Every point the curves show, and no other, each within one column of its exact place.
TEST(GraphPoints, WholeGraphsAgainstExactAnswers) {
    const std::string to_min_x = downs_to(FormEntryId::min_x);
    const std::string to_max_x = downs_to(FormEntryId::max_x);
    // For x^3-2x: f' = 3x^2-2 is 0 at x^2 = 2/3 (turn) and reaches the window's top, 5, at x^2 =
    // 7/3 (steep).
    const double root2 = std::sqrt(2.0), turn = std::sqrt(2.0 / 3), steep = std::sqrt(7.0 / 3);
    // Where a first derivative crosses the window's edge: x/sqrt(x^2-0.25) = 3 gives 8x^2 = 9/4,
    // so x^2 = 9/32; -1/x^2 = -5 gives x^2 = 0.2.
    const double sqrt_edge = std::sqrt(9.0 / 32), recip_edge = std::sqrt(0.2);
    using K = PointKind;
    struct Case {
        const char* what;
        // Keys for the form and then the graph: the function, the downs to a limit, the values,
        // {esc} to draw, then t for the first derivative and a digit for each further one. So "t2"
        // shows three curves and "t234" five.
        std::string script;
        // Must agree with what the script types, or with the form's defaults 0 and 1 where it
        // types no x limits, as for 10x.
        double min_x, max_x;
        int curves;  // f and the derivatives drawn, all checked
        // May stand in any order, since points are matched by curve, kind and place.
        std::vector<Expected> points;
    };
    // Touching an edge is not leaving: sin x reaches max y = 1 at pi/2 and has only a maximum
    // there. An end column can hold a zero of f, as sin x at 0, but no turn: the first
    // derivative's 1 at x = 0 is not listed.
    const Case cases[] = {
        {"sin x and four derivatives: 2 pi lies a third of a column past max x, at its last column",
         "sin x" + to_max_x + "6.28{down}-1{esc}t234",
         0,
         6.28,
         5,
         {{0, K::zero, 0, 0},          {0, K::maximum, pi / 2, 1},        {0, K::zero, pi, 0},
          {0, K::inflection, pi, 0},   {0, K::minimum, 3 * pi / 2, -1},   {0, K::zero, 2 * pi, 0},
          {1, K::zero, pi / 2, 0},     {1, K::inflection, pi / 2, 0},     {1, K::minimum, pi, -1},
          {1, K::zero, 3 * pi / 2, 0}, {1, K::inflection, 3 * pi / 2, 0}, {2, K::minimum, pi / 2, -1},
          {2, K::zero, pi, 0},         {2, K::inflection, pi, 0},         {2, K::maximum, 3 * pi / 2, 1},
          {3, K::zero, pi / 2, 0},     {3, K::inflection, pi / 2, 0},     {3, K::maximum, pi, 1},
          {3, K::zero, 3 * pi / 2, 0}, {3, K::inflection, 3 * pi / 2, 0}, {4, K::maximum, pi / 2, 1},
          {4, K::zero, pi, 0},         {4, K::inflection, pi, 0},         {4, K::minimum, 3 * pi / 2, -1}}},
        {"sin x at every fifth column",
         "sin x" + to_max_x + "6.28{down}-1{down}{down}5{esc}t",
         0,
         6.28,
         2,
         {{0, K::zero, 0, 0},
          {0, K::maximum, pi / 2, 1},
          {0, K::zero, pi, 0},
          {0, K::inflection, pi, 0},
          {0, K::minimum, 3 * pi / 2, -1},
          {0, K::zero, 2 * pi, 0},
          {1, K::zero, pi / 2, 0},
          {1, K::inflection, pi / 2, 0},
          {1, K::minimum, pi, -1},
          {1, K::zero, 3 * pi / 2, 0},
          {1, K::inflection, 3 * pi / 2, 0}}},
        {"x^3-2x: its derivative comes onto the window and leaves it, the second crosses it",
         "x^3-2*x" + to_min_x + "-2{down}2{down}-5{down}5{esc}t2",
         -2,
         2,
         3,
         {{0, K::zero, -root2, 0},
          {0, K::maximum, -turn, turn * (2 - turn * turn)},
          {0, K::zero, 0, 0},
          {0, K::inflection, 0, 0},
          {0, K::minimum, turn, -turn * (2 - turn * turn)},
          {0, K::zero, root2, 0},
          {1, K::enters_window, -steep, 5},
          {1, K::zero, -turn, 0},
          {1, K::minimum, 0, -2},
          {1, K::zero, turn, 0},
          {1, K::leaves_window, steep, 5},
          {2, K::enters_window, -5.0 / 6, -5},
          {2, K::zero, 0, 0},
          {2, K::leaves_window, 5.0 / 6, 5}}},
        {"1/x: undefined at 0 itself, off the window around it, no zero",
         "1/x" + to_min_x + "-1{down}1{down}-5{down}5{esc}t",
         -1,
         1,
         2,
         {{0, K::leaves_window, -0.2, -5},
          {0, K::undefined_from, 0, undefined},
          {0, K::undefined_to, 0, {}},
          {0, K::enters_window, 0.2, 5},
          {1, K::leaves_window, -recip_edge, -5},
          {1, K::undefined_from, 0, undefined},
          {1, K::undefined_to, 0, {}},
          {1, K::enters_window, recip_edge, -5}}},
        {"sqrt(x^2-0.25): zero where it stops, its derivative undefined where it is",
         "sqrt(x^2-0.25)" + to_min_x + "-1{down}1{down}-3{down}3{esc}t",
         -1,
         1,
         2,
         {{0, K::zero, -0.5, 0},
          {0, K::undefined_from, -0.5, undefined},
          {0, K::undefined_to, 0.5, {}},
          {0, K::zero, 0.5, 0},
          {1, K::leaves_window, -sqrt_edge, -3},
          {1, K::undefined_from, -0.5, undefined},
          {1, K::undefined_to, 0.5, {}},
          {1, K::enters_window, sqrt_edge, 3}}},
        {"exp x: no zero; it and every derivative leave the top at x = 0",
         "exp x" + to_min_x + "-2{down}2{esc}t234",
         -2,
         2,
         5,
         {{0, K::leaves_window, 0, 1},
          {1, K::leaves_window, 0, 1},
          {2, K::leaves_window, 0, 1},
          {3, K::leaves_window, 0, 1},
          {4, K::leaves_window, 0, 1}}},
        {"10x: its derivative is wholly above the window, the second zero along the bottom edge",
         "10*x{esc}t2",
         0,
         1,
         3,
         {{0, K::zero, 0, 0}, {0, K::leaves_window, 0.1, 1}}},
        {"a constant with rounding in its last bits: nothing to point at",
         "(sin x)^2+(cos x)^2" + to_max_x + "6.28{down}{down}2{esc}t2",
         0,
         6.28,
         3,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = testing::run_program_with(c.script);
        const Program& program = run->program;
        // Shows that the downs in the script reached the intended entries; otherwise every place
        // below would be measured on the wrong window. A failed ASSERT ends the whole test, later
        // cases included.
        ASSERT_EQ(program.settings.min_x, c.min_x);
        ASSERT_EQ(program.settings.max_x, c.max_x);
        const std::vector<GraphPoint> points = graph_points(program.samples, program.record);
        SCOPED_TRACE(listed(points));
        // Runs over all curves, so one drawn beyond those expected fails too. A shown curve may
        // still have no points, like both derivatives of 10x.
        for (int curve = 0; curve < curve_count; ++curve)
            EXPECT_EQ(program.record.curves[curve].shown, curve < c.curves) << curve;
        // Equal counts, together with the one-to-one matching below, leave no room for an
        // unexpected point.
        ASSERT_EQ(points.size(), c.points.size());

        const double column = (c.max_x - c.min_x) / graph_columns;
        // A found point can answer only one expectation, so a point reported twice cannot stand in
        // for a missing neighbour.
        std::vector<bool> matched(points.size(), false);
        for (const Expected& e : c.points) {
            bool found = false;
            for (std::size_t k = 0; k < points.size() && !found; ++k) {
                const GraphPoint& p = points[k];
                // The factor just above 1 lets a point exactly one column off pass despite
                // rounding. On 0 to 6.28 a column is about 0.0098 wide, enough for the zero at 2
                // pi, 0.0032 past max x.
                if (matched[k] || p.curve != e.curve || p.kind != e.kind ||
                    std::abs(p.x - e.x) > column * (1 + 1e-9))
                    continue;
                matched[k] = found = true;
                // The column must follow from the point's own x, not from the expected one: x = pi
                // on 0 to 6.28 lies at about 320.16 columns. The clamp keeps an x at or past a
                // limit on the table's rows.
                EXPECT_EQ(p.column,
                          sample_row_of(std::clamp(graph_columns * (p.x - c.min_x) / (c.max_x - c.min_x), 0.0,
                                                   double{graph_columns})));
                // Left empty for the undefined_to points, whose value depends on how close the
                // first defined column lies to the edge.
                if (!e.value) continue;
                if (std::isnan(*e.value)) {
                    EXPECT_TRUE(std::isnan(p.value));
                } else {
                    // Absolute up to 1 and relative above it: an expected 0 allows 0.001, an
                    // expected 5 allows 0.005.
                    EXPECT_NEAR(p.value, *e.value, 1e-3 * std::max(1.0, std::abs(*e.value)));
                }
            }
            EXPECT_TRUE(found) << "curve " << e.curve << ": no " << point_kind_name(e.kind) << " near "
                               << e.x;
        }
        // Each curve's points in column order.
        for (std::size_t k = 1; k < points.size(); ++k)
            if (points[k].curve == points[k - 1].curve) {
                // Equal places are allowed, as a zero and an inflection of sin x share pi.
                // Neighbours from different curves are not compared, because x starts again from
                // the left.
                EXPECT_LE(points[k - 1].x, points[k].x) << k;
            }
    }
}

// A graph of f alone recorded by hand, at every column of x from 0 to 1, without the record's
// columns: the window alone tells where the curve stands.
struct HandGraph {
    HandGraph(const std::function<double(double)>& f, GraphWindow window) {
        start_graph_record(record, window);
        for (int column = 0; column < sample_rows; ++column) {
            SampleRow& row = samples.rows[column];
            row.x = column_to_x(window, column);
            row.f_value = f(row.x);
            // Only NaN counts as undefined. Infinity stays a defined value, so the curve that
            // jumps to it is expected to leave the window, not to become undefined.
            row.f_undefined = std::isnan(row.f_value);
            record.visited[column] = true;
        }
    }
    SampleTable samples;
    GraphRecord record;
};

// Flat stretches, a value exactly at zero and a pole between two columns.
TEST(GraphPoints, FlatStretchesTouchingZerosAndPoles) {
    // Doubles from 0.5 to 1 lie half an epsilon apart, so 0.5 + ulp is exact and differs from 0.5
    // by two such steps.
    const double ulp = std::numeric_limits<double>::epsilon();
    // 0.5013 * 640 is 320.83, so no column hits the pole: f is about -769 at column 320 and about
    // 3810 at column 321, a change of sign without a zero.
    const double pole = 0.5013;
    using K = PointKind;
    struct Case {
        const char* what;
        std::function<double(double)> f;
        // Has to run from 0 to 1 in x, because the check on x below takes a column to be 1 /
        // graph_columns wide.
        GraphWindow window;
        // In the order the search returns them, and each with a value: the loop below compares by
        // position and dereferences the value unchecked.
        std::vector<Expected> points;
    };
    // A flat stretch counts once, at its middle: the top runs from 0.35 to 0.55 and gives 0.45,
    // the shelf from 0.4 to 0.6 and gives 0.5. The square is 0 at column 320 without changing
    // sign, and is both a zero and a minimum there.
    const Case cases[] = {
        {"a flat top: one maximum at its middle",
         [](double x) { return std::min(0.2, 0.3 - std::abs(x - 0.45)); },
         {0, 1, -1, 1},
         {{0, K::zero, 0.15, 0}, {0, K::maximum, 0.45, 0.2}, {0, K::zero, 0.75, 0}}},
        {"a shelf: no extremum, one inflection between its bends",
         [](double x) { return x < 0.4   ? x
                               : x < 0.6 ? 0.4
                                         : x - 0.2; },
         {0, 1, 0, 1},
         {{0, K::zero, 0, 0}, {0, K::inflection, 0.5, 0.4}}},
        {"a constant wiggling in its last bit",
         [&](double x) { return 0.5 + (static_cast<int>(x * 640) % 2) * ulp; },
         {0, 1, 0, 1},
         {}},
        {"a square touching zero at a column",
         [](double x) { return (x - 0.5) * (x - 0.5); },
         {0, 1, -1, 1},
         {{0, K::zero, 0.5, 0}, {0, K::minimum, 0.5, 0}}},
        {"a curve gone to infinity stays off the window",
         [](double x) { return x < 0.5 ? x : std::numeric_limits<double>::infinity(); },
         {0, 1, 0, 1},
         {{0, K::zero, 0, 0}, {0, K::leaves_window, 0.5, 1}}},
        {"a pole between two columns: no zero, no turn",
         [&](double x) { return 1 / (x - pole); },
         {0, 1, -5, 5},
         {{0, K::leaves_window, pole - 0.2, -5}, {0, K::enters_window, pole + 0.2, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HandGraph graph(c.f, c.window);
        const std::vector<GraphPoint> points = graph_points(graph.samples, graph.record);
        SCOPED_TRACE(listed(points));
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            // Position matters here: for the square, the zero has to come before the minimum
            // although both lie at 0.5.
            EXPECT_EQ(points[k].kind, c.points[k].kind) << k;
            EXPECT_NEAR(points[k].x, c.points[k].x, (1 + 1e-9) / graph_columns) << k;
            EXPECT_NEAR(points[k].value, *c.points[k].value, 1e-3) << k;
        }
    }
}

}  // namespace
}  // namespace velmarin
