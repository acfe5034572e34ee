// The graph as a tone: pitch for y on a logarithmic scale, silence off the window and where f is
// undefined, and a tick where the curve crosses y = 0.
#include "web/graph_tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/in_process_run.h"

namespace velmarin {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(GraphTone, PitchRisesLogarithmicallyFromMinYToMaxY) {
    struct Case {
        double value;
        double hz;
    };
    const Case cases[] = {
        {-1, tone_low_hz},
        {1, tone_high_hz},
        {0, tone_low_hz * std::sqrt(8.0)},
        {0.5, tone_low_hz * std::pow(8.0, 0.75)},
        {-1.0001, 0},
        {1.0001, 0},
        {nan, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(tone_hz(c.value, -1, 1), c.hz) << c.value;
}

// Every visited column of the curve, as the run left its table: x and -x on -1 to 1 both ways.
TEST(GraphTone, FollowsTheCurveLeftToRight) {
    struct Case {
        const char* script;
        double first_hz;
        double last_hz;
    };
    const Case cases[] = {
        {"aax{down}{down}{down}{down}{down}-1{down}{down}-1{esc}", tone_low_hz, tone_high_hz},
        {"aa-x{down}{down}{down}{down}{down}-1{down}{down}-1{esc}", tone_high_hz, tone_low_hz},
    };
    for (const Case& c : cases) {
        const auto run = testing::run_in_process(c.script);
        const GraphTone tone =
            graph_tone(run->program.samples, run->program.record, run->program.settings, 0);
        ASSERT_EQ(tone.points.size(), 641u) << c.script;
        EXPECT_NEAR(tone.points.front().hz, c.first_hz, 1e-9) << c.script;
        EXPECT_NEAR(tone.points.back().hz, c.last_hz, 1e-9) << c.script;
        for (std::size_t i = 1; i < tone.points.size(); ++i) {
            EXPECT_EQ(tone.points[i].column, static_cast<double>(i));
            EXPECT_EQ(tone.points[i].hz > tone.points[i - 1].hz, c.first_hz < c.last_hz)
                << c.script << " " << i;
        }
        ASSERT_EQ(tone.crossings.size(), 1u) << c.script;
        EXPECT_NEAR(tone.crossings[0], 320, 1e-9) << c.script;
    }
}

TEST(GraphTone, SilentWhereNothingIsDrawnOnTheWindow) {
    SampleTable samples;
    GraphRecord record;
    start_graph_record(record);
    Settings settings;
    settings.min_y = -1;
    // Columns 0, 10, ..., 60: below the window, -0.5, undefined, 0.5, above, -0.25 and 0.25.
    const double f[] = {-2, -0.5, 0, 0.5, 2, -0.25, 0.25};
    for (int k = 0; k < 7; ++k) {
        samples.rows[10 * k].f_value = f[k];
        record.visited[10 * k] = true;
    }
    samples.rows[20].f_undefined = true;
    const GraphTone tone = graph_tone(samples, record, settings, 0);
    ASSERT_EQ(tone.points.size(), 7u);
    const bool sounding[] = {false, true, false, true, false, true, true};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(tone.points[k].column, 10 * k);
        EXPECT_EQ(tone.points[k].hz > 0, sounding[k]) << k;
    }
    // Only a sounding stretch ticks: -0.5 and 0.5 are apart by silence, -0.25 to 0.25 crosses at 55.
    ASSERT_EQ(tone.crossings.size(), 1u);
    EXPECT_DOUBLE_EQ(tone.crossings[0], 55);
}

TEST(GraphTone, PlaysADerivativeAsItWasDrawn) {
    const auto run =
        testing::run_in_process("aasin x{down}{down}{down}{down}{down}{down}6.28{down}-1{esc}dd");
    const Program& p = run->program;
    const GraphTone tone = graph_tone(p.samples, p.record, p.settings, 2);
    EXPECT_EQ(tone.order, 2);
    ASSERT_EQ(tone.points.size(), 641u);
    for (const TonePoint& point : tone.points) {
        const double drawn = p.record.drawn[2][static_cast<std::size_t>(point.column)];
        EXPECT_DOUBLE_EQ(point.hz, tone_hz(drawn, -1, 1)) << point.column;
    }
    // The second derivative of sin x, -sin x, crosses 0 near pi; its first columns were not drawn.
    EXPECT_EQ(tone.points[0].hz, 0);
    ASSERT_EQ(tone.crossings.size(), 1u);
    EXPECT_NEAR(tone.crossings[0], 320, 2);
}

}  // namespace
}  // namespace velmarin
