// Opening the graph screen: palette, the wait message, the frame and ticks, the labels, and the
// key flow from the curve through the derivatives back to the form.
#include "graph/graph_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "graph/curve.h"
#include "graph_test_support.h"

namespace velmarin {
namespace {

using testing::Call;
using testing::GraphFixture;
using testing::RecordingScreen;
using testing::Window;

TEST(GraphScreen, SetsUpPaletteAndShowsTheWaitMessageOnlyWhileTranslating) {
    GraphFixture run({"q"}, "x", Notation::aos);
    open_graph_screen(run.program);
    const std::vector<Call>& calls = run.screen.calls();
    ASSERT_GT(calls.size(), 22u);
    EXPECT_EQ(calls[0].op, "set_mode");
    EXPECT_EQ(calls[0].args, std::vector<double>{9});
    EXPECT_EQ(calls[1].op, "reset_palette");
    const int colors[] = {4, 16, 1, 5, 20, 56, 7, 36, 60, 38, 54, 50, 11, 61, 63};
    for (int a = 1; a <= 15; ++a) {
        EXPECT_EQ(calls[1 + a].op, "set_palette");
        EXPECT_EQ(calls[1 + a].args, (std::vector<double>{double(a), double(colors[a - 1])}));
    }
    EXPECT_EQ(calls[17].op, "set_text_color");
    EXPECT_EQ(calls[17].args, (std::vector<double>{8, -1}));  // the foreground alone
    EXPECT_EQ(calls[18].text, "Wait while I think...........");
    EXPECT_EQ(calls[19].op, "new_line");
    EXPECT_EQ(calls[20].op, "clear_screen");  // the aos text x prints nothing
    EXPECT_EQ(calls[21].op, "draw_line");
}

// An aos text the translator rejects leaves its message under the wait message and ends the
// graph there; an unclosed "(" that no operation takes is no error and plots as usual.
TEST(GraphScreen, FunctionErrorEndsBeforeTheFrame) {
    GraphFixture run({}, "2*(x", Notation::aos);
    EXPECT_EQ(open_graph_screen(run.program), GraphEnd::function_error);
    EXPECT_TRUE(run.screen.of("draw_line").empty());
    EXPECT_TRUE(run.screen.of("clear_screen").empty());
    EXPECT_TRUE(run.screen.of("read_key").empty());
    EXPECT_EQ(run.screen.model().text_row(1).substr(0, 29), "Wait while I think...........");
    EXPECT_EQ(run.screen.model().text_row(2).substr(0, 22), "error in function2*(x ");

    GraphFixture unclosed({"q"}, "(x", Notation::aos);
    EXPECT_EQ(open_graph_screen(unclosed.program), GraphEnd::back_to_form);
}

TEST(GraphScreen, FrameIsSixLinesThenSixCompleteTickSets) {
    RecordingScreen screen;
    screen.set_mode(9);
    screen.forget();
    draw_window_frame(screen);
    const std::vector<Call> lines = screen.of("draw_line");
    ASSERT_EQ(lines.size(), 6u + 6 * 21);
    const std::vector<std::vector<double>> edges = {{0, 160, 639, 160, 8}, {0, 320, 639, 320, 8},
                                                    {0, 0, 639, 0, 8},     {320, 0, 320, 320, 8},
                                                    {0, 0, 0, 320, 8},     {639, 0, 639, 320, 8}};
    for (std::size_t k = 0; k < edges.size(); ++k) EXPECT_EQ(lines[k].args, edges[k]) << k;
    // Each tick set, k = 0 to 20, before the next.
    for (int k = 0; k <= 20; ++k) {
        const double r = 16.0 * k, c = 32.0 * k;
        EXPECT_EQ(lines[6 + k].args, (std::vector<double>{0, r, 3, r, 8}));
        EXPECT_EQ(lines[27 + k].args, (std::vector<double>{c, 0, c, 3, 8}));
        EXPECT_EQ(lines[48 + k].args, (std::vector<double>{318, r, 322, r, 8}));
        EXPECT_EQ(lines[69 + k].args, (std::vector<double>{c, 158, c, 162, 8}));
        EXPECT_EQ(lines[90 + k].args, (std::vector<double>{636, r, 639, r, 8}));
        EXPECT_EQ(lines[111 + k].args, (std::vector<double>{c, 316, c, 320, 8}));
    }

    struct Pixel {
        int x, y, attribute;
    } const pixels[] = {
        {100, 160, 8}, {100, 320, 8}, {100, 0, 8},   {320, 100, 8}, {0, 100, 8},  {639, 100, 8},  // lines
        {3, 16, 8},    {32, 3, 8},    {318, 16, 8},  {322, 16, 8},  {32, 158, 8}, {32, 162, 8},
        {636, 16, 8},  {32, 316, 8},  {608, 316, 8},  // ticks
        {4, 16, 0},    {32, 4, 0},    {317, 16, 0},  {323, 16, 0},  {32, 157, 0}, {32, 163, 0},
        {635, 16, 0},  {32, 315, 0},  {100, 100, 0},  // beside
    };
    for (const Pixel& p : pixels) EXPECT_EQ(screen.model().pixel(p.x, p.y), p.attribute) << p.x << "," << p.y;
}

TEST(GraphScreen, LabelsTheWindowLimits) {
    struct Label {
        int row, column;
        std::string text;
    };
    struct Case {
        Window window;
        std::vector<Label> labels;
    } const cases[] = {
        {{0, 1, 0, 1},
         {{2, 39, "Y"},
          {11, 78, "X"},
          {13, 2, "  0.0000"},
          {13, 70, "  1.0000"},
          {2, 42, "  1.0000"},
          {22, 42, "  0.0000"}}},
        // Limits that do not fit "###.####" take the overflow form and run on.
        {{-100, 1000, -2.5, 999.99996},
         {{13, 2, "%-100 "}, {13, 70, "%1000 "}, {2, 42, "%999.99996 "}, {22, 42, " -2.5000"}}},
    };
    for (const Case& c : cases) {
        RecordingScreen screen;
        screen.set_mode(9);
        label_window(screen, {c.window.min_x, c.window.max_x, c.window.min_y, c.window.max_y});
        for (const Label& l : c.labels) {
            EXPECT_EQ(screen.model().text_row(l.row).substr(l.column - 1, l.text.size()), l.text)
                << l.row << "," << l.column;
        }
        EXPECT_FALSE(screen.model().cursor_visible());
        EXPECT_EQ(screen.of("new_line").size(), 6u);
    }
}

// From the curve, each key leads on until "q" or the fourth derivative; every way ends in the
// display reset and back to the form.
TEST(GraphScreen, KeysLeadThroughTheDerivativesBackToTheForm) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> labels;
        std::size_t keys_left;
    } const cases[] = {
        {{"q"}, {}, 0},
        {{"Q", "q"}, {"    derivative"}, 0},
        {{"a", std::string{'\0', 'K'}, "q", "x"}, {"    derivative", "1st", "2nd derivative"}, 1},
        {{"a", "b", "c", "q"}, {"    derivative", "1st", "2nd derivative", "3rd derivative"}, 0},
        {{"a", "b", "c", "d", "q", "x"},
         {"    derivative", "1st", "2nd derivative", "3rd derivative", "4th derivative"},
         1},
        {{"a", "b", "c", "d", "z", "x"},
         {"    derivative", "1st", "2nd derivative", "3rd derivative", "4th derivative"},
         1},
    };
    for (const Case& c : cases) {
        GraphFixture run(c.keys, "x", Notation::aos);
        EXPECT_EQ(open_graph_screen(run.program), GraphEnd::back_to_form);
        std::vector<std::string> labels;
        bool after_legend = false;
        for (const Call& call : run.screen.of("print_text")) {
            if (after_legend) labels.push_back(call.text);
            if (call.text == "x ") after_legend = true;
        }
        EXPECT_EQ(labels, c.labels) << c.keys.size();
        EXPECT_EQ(run.screen.inner().keys_left(), c.keys_left);
        const std::vector<Call> modes = run.screen.of("set_mode");
        ASSERT_EQ(modes.size(), 3u);
        EXPECT_EQ(modes[1].args[0], 2);
        EXPECT_EQ(modes[2].args[0], 0);
        EXPECT_EQ(run.screen.calls().back().op, "set_mode");
    }
}

// The labels of the four orders on row 24, each in its order's colour; "1st" completes the
// first one once the second order is drawn.
TEST(GraphScreen, DerivativeLabelsInTheirColours) {
    GraphFixture run({"a", "b", "c", "d", "q"}, "x", Notation::aos);
    open_graph_screen(run.program);
    const DisplayModel& shown = run.screen.at_key();  // as the fourth order waits for its key
    struct Label {
        int column;
        const char* text;
        int color;
    } const labels[] = {{1, "1st derivative", 12},
                        {20, "2nd derivative", 13},
                        {40, "3rd derivative", 14},
                        {60, "4th derivative", 10}};
    for (const Label& l : labels) {
        EXPECT_EQ(shown.text_row(24).substr(l.column - 1, 14), l.text);
        EXPECT_EQ(shown.cell(24, l.column).fg, l.color) << l.text;
        EXPECT_EQ(shown.cell(24, l.column + 13).fg, l.color) << l.text;
    }
}

// Windows that break the arithmetic still open, draw what they can and go back to the form.
TEST(GraphScreen, DegenerateWindowsOpenAndReturn) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Window windows[] = {
        {-1e308, 1e308, -1e308, 1e308},  // max - min overflows
        {-inf, inf, -inf, inf},          // limits typed as 1e999
        {0, 1e-300, 0, 1e-300},
        {1, 1 + 1e-15, 0, 1},  // neighbouring columns share their x
    };
    for (const Window& w : windows) {
        for (const char* function : {"x", "x sqr", "1 x /"}) {
            GraphFixture run({"t", "a", "b", "c", "q"}, function, Notation::rpn, w, 1);
            EXPECT_EQ(open_graph_screen(run.program), GraphEnd::back_to_form) << function;
            EXPECT_EQ(run.screen.inner().keys_left(), 0u);
        }
    }
}

}  // namespace
}  // namespace velmarin
