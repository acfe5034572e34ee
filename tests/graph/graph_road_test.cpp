// Whole roads through the graph as a student types them, the whole program run in process: from
// the title screen through the form to the graph and back, read from what the screen shows.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "graph/graph_colors.h"
#include "graph/sample_table.h"
#include "settings/settings_test_support.h"
#include "support/drawn_pixels.h"
#include "support/in_process_run.h"

namespace velmarin {
namespace {

using testing::run_in_process;

constexpr int graph_mode = 9;
constexpr double tangent_shown_s = 0.1;  // each tangent stays on the screen a tenth of a second

// What a road is measured by.
enum class Count {
    columns_drawn,  // pixel columns of the last screen holding the colour outside the printed text
    tangents,       // tangents flashed, read off the virtual clock: nothing else makes the program wait
    graph_keys,     // keys asked for on the graph screen
};

int counted(const testing::InProcessRun& run, Count what, int color) {
    switch (what) {
        case Count::columns_drawn:
            return testing::columns_drawn_in(run.model(), color);
        case Count::tangents:
            return static_cast<int>(std::lround(run.screen.clock_s() / tangent_shown_s));
        case Count::graph_keys:
            return static_cast<int>(run.shown_in_mode(graph_mode).size());
    }
    return -1;
}

// Two keys end the title screen and the help page; the form opens on the defaults.
TEST(GraphRoad, FromTheFormToTheGraphAndOn) {
    struct Case {
        const char* road;
        std::string keys;
        int row;
        std::string text;  // the start of that row while the program waits
        Count what;
        int color;  // for columns_drawn
        int count;
    } const cases[] = {
        // one point in each screen column, 0 to 639, but the 26 whose points the legend covers
        {"the default curve", "  {esc}", 23, "f(x) = x ", Count::columns_drawn, graph_color::curve, 614},
        {"tangents and four orders", "  {esc}tabc", 24,
         "1st derivative     2nd derivative      3rd derivative      4th derivative", Count::tangents, 0,
         186},
        // a shading line on every column from a to b, 160 to 480
        {"integral mode, a = .25, b = .75", "  {down}{down}{down}{down}{enter}{up}{up}{up}.25{down}.75{esc}z",
         24, "Integral from  2.5000E-01 to  7.5000E-01 is  2.50E-01", Count::columns_drawn,
         graph_color::fourth, 321},
        {"q after the curve", "  {esc}q", 4, " function: y = f(x) = x ", Count::graph_keys, 0, 1},
        {"any key after the fourth order", "  {esc}abcdz", 4, " function: y = f(x) = x ", Count::tangents, 0,
         0},
    };
    for (const Case& c : cases) {
        const auto run = run_in_process(c.keys);
        EXPECT_TRUE(run->waiting()) << c.road;
        EXPECT_EQ(run->model().text_row(c.row).substr(0, c.text.size()), c.text) << c.road;
        EXPECT_EQ(counted(*run, c.what, c.color), c.count) << c.road;
    }
}

// The sample table of the default curve, as the runner's --samples writes it: x and f alike,
// joined from column 1 on.
TEST(GraphRoad, SamplesOfTheDefaultCurve) {
    const auto run = run_in_process("  {esc}");
    ASSERT_TRUE(run->waiting());
    ASSERT_EQ(run->program.samples.rows.size(), 641u);
    // column, then x, f_value, connect, d1_valid, d1, d2_valid, d2, d3_valid, d3
    struct Case {
        int column;
        std::array<double, 9> row;
    } const cases[] = {
        {0, {0, 0, 0, 1, 0, 1, 0, 1, 0}},
        {320, {0.5, 0.5, 1, 1, 0, 1, 0, 1, 0}},
        {640, {1, 1, 1, 1, 0, 1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        const SampleRow& r = run->program.samples.rows[static_cast<std::size_t>(c.column)];
        const std::array<double, 9> row{r.x,        r.f_value, r.connect,  r.d1_valid, r.d1,
                                        r.d2_valid, r.d2,      r.d3_valid, r.d3};
        EXPECT_EQ(row, c.row) << "column " << c.column;
    }
}

// Back on the form the function entry is the highlighted one, the settings as they were.
TEST(GraphRoad, QReturnsToTheFormOnTheFunctionEntry) {
    const auto run = run_in_process("  {down}{down}{down}{enter}{esc}q");
    ASSERT_TRUE(run->waiting());
    const DisplayModel& form = run->model();
    EXPECT_EQ(form.mode(), 0);
    // The function entry alone highlighted, yellow on blue, and holding the function.
    EXPECT_EQ(testing::highlighted_entry(form), FormEntryId::function);
    EXPECT_EQ(form.cell(4, 23).fg, 14);
    EXPECT_EQ(form.cell(4, 23).bg, 1);
    EXPECT_EQ(testing::text_at(form, 4, 23, 2), "x ");
    EXPECT_EQ(testing::text_at(form, 5, 65, 9), "rpn logic");
}

}  // namespace
}  // namespace velmarin
