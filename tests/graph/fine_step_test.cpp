// A pixel step below 1: the curve is drawn at every nth column, while the sample table, the
// derivatives and the integral see one sample per whole column, as with a step of 1.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "graph/curve.h"
#include "graph/derivative.h"
#include "graph/integral.h"
#include "graph_test_support.h"

namespace velmarin {
namespace {

using testing::Call;
using testing::GraphFixture;
using testing::Window;

struct FineGraph {
    std::vector<SampleRow> table;
    std::vector<Call> derivative_lines;  // every segment of orders 1 to 4, in order
    std::size_t curve_points = 0;
    std::string integral_report;
};

bool same_row(const SampleRow& a, const SampleRow& b) {
    return a.f_value == b.f_value && a.connect == b.connect && a.d1_valid == b.d1_valid && a.d1 == b.d1 &&
           a.d2_valid == b.d2_valid && a.d2 == b.d2 && a.d3_valid == b.d3_valid && a.d3 == b.d3 &&
           a.x == b.x && a.f_undefined == b.f_undefined;
}

FineGraph draw(const std::string& function, Window w, double n) {
    FineGraph out;
    {
        // The curve, then t and three keys for the tangents and the four orders.
        GraphFixture run({"t", "d", "d", "d", "q"}, function, Notation::aos, w, n);
        EXPECT_TRUE(run.translate());
        plot_curve(run.program);
        out.table.assign(run.program.samples.rows.begin(), run.program.samples.rows.end());
        for (const int color : {12, 13, 14, 10}) {
            for (const Call& c : run.screen.in_color("draw_line", color)) out.derivative_lines.push_back(c);
        }
        out.curve_points = run.screen.in_color("set_pixel", 11).size();
    }
    GraphFixture run({"q"}, function, Notation::aos, w, n);
    run.program.settings.limit_a = static_cast<float>(w.min_x);
    run.program.settings.limit_b = static_cast<float>(w.max_x);
    EXPECT_TRUE(run.translate());
    curve_pass(run.program);
    integrate(run.program);
    out.integral_report = run.screen.at_key().text_row(24);
    return out;
}

TEST(FineStep, TablesDerivativesAndIntegralsEqualThoseOfAStepOfOne) {
    struct Case {
        std::string function;
        Window w;
    } const cases[] = {
        {"sin x", {0, 6.28, -1, 1}},
        {"x^3-x", {-1.5, 1.5, -2, 2}},
        {"exp(-x)", {0, 4, -1, 1}},
        {"sqrt x", {-1, 1, -1, 1}},  // undefined on the left half
    };
    for (const Case& c : cases) {
        const FineGraph whole = draw(c.function, c.w, 1);
        ASSERT_EQ(whole.table.size(), 641u);
        for (const double n : {0.5, 0.25, 0.01}) {
            const FineGraph fine = draw(c.function, c.w, n);
            for (std::size_t i = 0; i < whole.table.size(); ++i) {
                ASSERT_TRUE(same_row(fine.table[i], whole.table[i]))
                    << c.function << " n " << n << " row " << i;
            }
            ASSERT_EQ(fine.derivative_lines.size(), whole.derivative_lines.size())
                << c.function << " n " << n;
            for (std::size_t k = 0; k < whole.derivative_lines.size(); ++k) {
                ASSERT_EQ(fine.derivative_lines[k].args, whole.derivative_lines[k].args)
                    << c.function << " " << k;
            }
            EXPECT_EQ(fine.integral_report, whole.integral_report) << c.function << " n " << n;
            EXPECT_GT(fine.curve_points, whole.curve_points) << "the curve is still drawn finely";
        }
    }
}

}  // namespace
}  // namespace velmarin
