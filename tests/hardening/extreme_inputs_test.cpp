// Extreme inputs through the built velmarin-replay, typed on the form as a student would: each
// graph opens, draws what it can, runs all its passes and comes back to the form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/replay_support.h"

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

struct Replayed {
    std::string end;
    std::vector<std::string> rows;
    std::vector<std::string> trace;
};

// timeout turns a hang into a failure instead of a stuck suite. The files are named for the
// process too, since suites of other builds may run at the same time.
Replayed replay(const std::string& keys, const std::string& name) {
    const std::string base =
        ::testing::TempDir() + "velmarin_extreme_" + std::to_string(getpid()) + "_" + name;
    EXPECT_EQ(testing::run_replay({"--keys", keys, "--text", base + ".txt", "--trace", base + ".trace"},
                                  {.out = base + ".out", .prefix = "timeout 120"}),
              0)
        << name;
    Replayed run{testing::read_file(base + ".out"), testing::read_lines(base + ".txt"),
                 testing::read_lines(base + ".trace")};
    for (const char* suffix : {".out", ".txt", ".trace"}) std::remove((base + suffix).c_str());
    return run;
}

bool has_line(const Replayed& run, const std::string& line) {
    for (const std::string& l : run.trace) {
        if (l == line) return true;
    }
    return false;
}

// Curve points: set_pixel calls in the curve's attribute 11.
std::size_t curve_points(const Replayed& run) {
    std::size_t n = 0;
    for (const std::string& l : run.trace) {
        if (l.starts_with("set_pixel ") && l.ends_with(" 11")) ++n;
    }
    return n;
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
        const Replayed run = replay(graph_keys(c.form), c.name);
        EXPECT_EQ(run.end, "end: waiting\n") << c.name;
        EXPECT_TRUE(has_line(run, "set_mode 9")) << c.name << ": the graph did not open";
        EXPECT_TRUE(has_line(run, "print_text \"f(x) = \"")) << c.name << ": no legend after the curve";
        const std::string last_pass =
            c.form.integral ? "print_text \"Integral from \"" : "print_text \"4th derivative\"";
        EXPECT_TRUE(has_line(run, last_pass)) << c.name << ": the last pass did not finish";
        EXPECT_EQ(curve_points(run) > 0, c.draws_curve) << c.name;
        ASSERT_FALSE(run.rows.empty()) << c.name;
        EXPECT_EQ(run.rows[0].find("Coordinate system is 2-dimensional rectangular"), 15u)
            << c.name << ": not back on the form";
    }
}

// A step that passes 0 < n but would take the passes practically forever is refused like one out
// of range: the form comes back with n highlighted (yellow on blue), and no graph opens.
TEST(ExtremeInputs, AStepBelowTheFloorIsRefused) {
    for (const char* n : {".009", "1e-9", "1e-99"}) {
        FormValues form;
        form.n = n;
        const Replayed run = replay(form_keys(form), std::string("step_") + n);
        EXPECT_EQ(run.end, "end: waiting\n") << n;
        EXPECT_FALSE(has_line(run, "set_mode 9")) << n;
        // The last drawing is the n entry highlighted: its place, then yellow on blue.
        ASSERT_GE(run.trace.size(), 4u) << n;
        EXPECT_EQ(run.trace[run.trace.size() - 4], "move_cursor 12 30") << n;
        EXPECT_EQ(run.trace[run.trace.size() - 3], "set_text_color 14 1") << n;
    }
}

}  // namespace
}  // namespace velmarin
