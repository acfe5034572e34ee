// The world-to-pixel mapping of the graph area, at its ends and in single precision.
#include "graph/graph_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmarin {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(GraphWindow, MapsTheWindowEndsToTheGraphAreaEnds) {
    const GraphWindow w{-2, 6, -1, 3};
    EXPECT_EQ(column_to_x(w, 0), -2);
    EXPECT_EQ(column_to_x(w, 320), 2);
    EXPECT_EQ(column_to_x(w, 640), 6);
    EXPECT_EQ(value_to_row(w, -1), 320);
    EXPECT_EQ(value_to_row(w, 1), 160);
    EXPECT_EQ(value_to_row(w, 3), 0);
    EXPECT_EQ(value_to_row(w, 7), -320);  // outside the window, outside the area
    EXPECT_EQ(x_to_column(w, -2), 0.0f);
    EXPECT_EQ(x_to_column(w, 6), 640.0f);
    EXPECT_EQ(axis_row(w), 240.0f);
}

TEST(GraphWindow, AxisRowLeavesTheAreaWhenZeroIsOutsideTheWindow) {
    EXPECT_EQ(axis_row({0, 1, 1, 2}), 640.0f);
    EXPECT_EQ(axis_row({0, 1, -3, -1}), -160.0f);
    EXPECT_EQ(axis_row({0, 1, 0, 1}), 320.0f);
}

TEST(GraphWindow, SinglePrecisionResultsAreRoundedToFloat) {
    const GraphWindow w{0, 1, 0, 3};
    // 1/3 in pixels per column is not a float: the result is the float nearest the double.
    EXPECT_EQ(slope_to_pixels(w, 2), static_cast<float>(1.0 / 3.0));
    EXPECT_NE(static_cast<double>(slope_to_pixels(w, 2)), 1.0 / 3.0);
    EXPECT_EQ(slope_to_pixels({0, 1, 0, 1}, 4), 2.0f);  // columns per row ratio 2
    EXPECT_EQ(x_to_column({0, 3, 0, 1}, 1), static_cast<float>(640.0 / 3.0));
    EXPECT_EQ(axis_row({0, 1, -1, 2}), static_cast<float>(320 + 320 * -1.0 / 3.0));
    // Beyond the float range a result is an infinity, not undefined.
    EXPECT_EQ(slope_to_pixels({0, 1e300, 0, 1}, 1), std::numeric_limits<float>::infinity());
}

TEST(GraphWindow, RowOnGraphIncludesBothEdgesAndRejectsNaN) {
    struct Case {
        double row;
        bool on;
    } const cases[] = {{0, true},           {320, true},  {160.5, true}, {-1e-9, false},
                       {320.000001, false}, {nan, false}, {inf, false},  {-inf, false}};
    for (const Case& c : cases) EXPECT_EQ(row_on_graph(c.row), c.on) << c.row;
}

TEST(GraphWindow, SampleRowRoundsHalfToEvenAndRejectsWhatIsNoRow) {
    struct Case {
        double column;
        int row;
    } const cases[] = {{0, 0},      {0.5, 0},    {1.5, 2},     {2.5, 2},     {2.5000001, 3},
                       {-0.4, 0},   {-0.5, 0},   {-0.6, -1},   {639.5, 640}, {640.5, 640},
                       {640.6, -1}, {1e300, -1}, {-1e300, -1}, {inf, -1},    {nan, -1}};
    for (const Case& c : cases) EXPECT_EQ(sample_row_of(c.column), c.row) << c.column;
}

}  // namespace
}  // namespace velmarin
