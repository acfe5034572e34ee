// Extreme inputs typed on the form as a student would, the whole program run in process: each
// graph opens, draws what it can, runs all its passes and comes back to the form, and no key
// leads to a hang.
#include <gtest/gtest.h>

#include <string>

#include "graph/graph_colors.h"
#include "settings/settings_test_support.h"
#include "support/drawn_pixels.h"
#include "support/in_process_run.h"

namespace velmarin {
namespace {

// What to type on the form; an empty value leaves the entry as it is.
struct FormValues {
    std::string function{};
    std::string a{};
    std::string b{};
    std::string min_x{};
    std::string max_x{};
    std::string min_y{};
    std::string max_y{};
    std::string n{};
    bool rpn = false;
    bool integral = false;
};

// Typing on an entry replaces its value, and Down ends the edit and moves on, in the form's
// order: function, a, b, notation, calculus mode, min x, max x, min y, max y, n.
std::string form_keys(const FormValues& v) {
    std::string keys = "aa";  // the title screen and the help page
    for (const std::string* value : {&v.function, &v.a, &v.b}) keys += *value + "{down}";
    keys += v.rpn ? "{enter}{down}" : "{down}";
    keys += v.integral ? "{enter}{down}" : "{down}";
    for (const std::string* value : {&v.min_x, &v.max_x, &v.min_y, &v.max_y, &v.n}) keys += *value + "{down}";
    return keys + "{esc}";
}

// The keys of a whole graph: the curve, then t for the first derivative with its tangents and
// three keys for the higher orders and one to leave; in integral mode one key for the integral and
// one to leave.
std::string graph_keys(const FormValues& v) {
    return form_keys(v) + (v.integral ? "kk" : "t2345");
}

constexpr int graph_mode = 9;

// The legend follows the curve on row 23; the last pass's label or report is on row 24.
bool shows_legend(const DisplayModel& graph) {
    return graph.text_row(23).starts_with("f(x) = ");
}

bool shows_last_pass(const DisplayModel& graph, bool integral) {
    return integral ? graph.text_row(24).starts_with("Integral from ")
                    : graph.text_row(24).substr(59, 14) == "4th derivative";
}

TEST(ExtremeInputs, EveryGraphOpensDrawsWhatItCanAndReturnsToTheForm) {
    const std::string nested = std::string(26, '(') + "x/10" + std::string(26, ')');  // 56 characters
    struct Case {
        const char* name;
        FormValues form;
        bool draws_curve;  // whether any point of the curve lies on the graph area
    } const cases[] = {
        {"window_1e300", {.min_x = "-1e300", .max_x = "1e300", .min_y = "-1e300", .max_y = "1e300"}, true},
        {"window_1e300_integral",
         {.min_x = "-1e300", .max_x = "1e300", .min_y = "-1e300", .max_y = "1e300", .integral = true},
         true},
        // max - min overflows to infinity
        {"width_overflows",
         {.min_x = "-1e308", .max_x = "1e308", .min_y = "-1e308", .max_y = "1e308"},
         false},
        {"width_overflows_integral",
         {.min_x = "-1e308", .max_x = "1e308", .min_y = "-1e308", .max_y = "1e308", .integral = true},
         false},
        {"width_1e-300", {.b = "0", .max_x = "1e-300", .max_y = "1e-300"}, true},
        {"width_1e-300_integral", {.b = "0", .max_x = "1e-300", .max_y = "1e-300", .integral = true}, true},
        // 1e999 reads as infinity, 1e-999 as 0
        {"infinite_window", {.max_x = "1e999", .min_y = "-1e999", .max_y = "1e999"}, false},
        {"infinite_b_integral",
         {.b = "1e999", .max_x = "1e999", .min_y = "-1e999", .max_y = "1e999", .integral = true},
         false},
        {"limits_1e-999", {.a = "1e-999", .b = "1e-999", .min_x = "1e-999", .integral = true}, true},
        // overflows at every column right of 0.71
        {"exp_overflows", {.function = "exp(x*1000)", .min_x = "-1"}, true},
        // the running integral leaves the window for good: its rows run out to -inf
        {"exp_overflows_integral", {.function = "exp(x*1000)", .min_x = "-1", .integral = true}, true},
        // the pole at pi / 2
        {"tan_poles",
         {.function = "tan x",
          .a = "1.5",
          .b = "1.5",
          .min_x = "1.5",
          .max_x = "1.65",
          .min_y = "-1000",
          .max_y = "1000"},
         true},
        {"tan_poles_integral",
         {.function = "tan x",
          .a = "1.5",
          .b = "1.65",
          .min_x = "1.5",
          .max_x = "1.65",
          .min_y = "-1000",
          .max_y = "1000",
          .integral = true},
         true},
        {"n_at_floor", {.function = "sin x", .n = ".01"}, true},
        {"nested_parentheses", {.function = nested}, true},
        // in rpn the parentheses belong to the first word, which reads as 0, and / divides by it
        {"nested_parentheses_rpn", {.function = nested, .rpn = true}, false},
    };
    for (const Case& c : cases) {
        const auto run = testing::run_in_process(graph_keys(c.form));
        EXPECT_FALSE(run->hung()) << c.name;
        EXPECT_TRUE(run->waiting()) << c.name;
        // Each pass waits for its key: the curve and four orders, or the curve and the integral.
        const auto graph = run->shown_in_mode(graph_mode);
        ASSERT_EQ(graph.size(), c.form.integral ? 2u : 5u) << c.name << ": not every pass waited for its key";
        EXPECT_TRUE(shows_legend(*graph.front())) << c.name << ": no legend after the curve";
        EXPECT_TRUE(shows_last_pass(*graph.back(), c.form.integral))
            << c.name << ": the last pass did not finish";
        EXPECT_EQ(testing::columns_drawn_in(*graph.front(), graph_color::curve) > 0, c.draws_curve) << c.name;
        EXPECT_EQ(run->model().mode(), 0) << c.name;
        EXPECT_EQ(run->model().text_row(1).find("Coordinate system is 2-dimensional rectangular"), 15u)
            << c.name << ": not back on the form";
    }
}

// A step that passes 0 < n but would take the passes practically forever is refused like one out
// of range: the form comes back with n highlighted (yellow on blue), and no graph opens.
TEST(ExtremeInputs, AStepBelowTheFloorIsRefused) {
    for (const char* n : {".009", "1e-9", "1e-99"}) {
        FormValues form;
        form.n = n;
        const auto run = testing::run_in_process(form_keys(form));
        EXPECT_TRUE(run->waiting()) << n;
        EXPECT_TRUE(run->shown_in_mode(graph_mode).empty()) << n << ": a graph opened";
        EXPECT_EQ(run->model().mode(), 0) << n;
        // The n entry alone highlighted, yellow on blue at its place.
        EXPECT_EQ(testing::highlighted_entry(run->model()), FormEntryId::pixel_step) << n;
        const TextCell& first = run->model().cell(12, 30);
        EXPECT_EQ(first.fg, 14) << n;
        EXPECT_EQ(first.bg, 1) << n;
    }
}

}  // namespace
}  // namespace velmarin
