// Integral mode: the area between the curve and the x axis shaded from a to b, the running
// integral drawn over it and on to the screen edges, and the definite integral reported.
#include "graph/integral.h"

#include <cstddef>
#include <string_view>

#include "graph/graph_colors.h"
#include "graph/graph_rows.h"
#include "graph/graph_window.h"
#include "graph/leave_graph.h"
#include "platform/number_text.h"

namespace velmarin {
namespace {

// The shading shares its attribute with the fourth derivative, the running integral and its
// report theirs with the second.
constexpr int shading_color = graph_color::fourth;
constexpr int curve_color = graph_color::curve;
constexpr int running_integral_color = graph_color::second;
constexpr float last_screen_column = graph_right_edge;

// Columns one apart that round onto the table's rows: 641 rows, and the half columns -0.5 and
// 640.5 round onto rows 0 and 640 beside their neighbours. No loop visits more than this, so
// nothing the user types can keep a loop going.
constexpr int max_column_visits = sample_rows + 1;

// Whether column i has not passed bound, moving in direction s. A column that is not a
// number has passed every bound.
bool not_passed(double i, float bound, float s) {
    return s > 0 ? i <= bound : i >= bound;
}

// The column a loop visits k steps from start: exact in double precision, so the columns stay
// whole steps apart and a loop visits the whole part of its length plus one columns.
double column_at(float start, int k, float s) {
    return start + static_cast<double>(k) * s;
}

// Adds the strip of column i, the width from the previous column times f at column i, to sum,
// rounded to single precision as it is stored. False, adding nothing, when a column has no row
// or f is undefined there: the fallback value below the graph is no height of f.
bool add_strip(const SampleTable& samples, double i, double prev_column, float& sum) {
    const int row = sample_row_of(i);
    const int prev = sample_row_of(prev_column);
    if (row < 0 || prev < 0) return false;
    const SampleRow& here = samples.rows[static_cast<std::size_t>(row)];
    if (here.f_undefined) return false;
    const SampleRow& before = samples.rows[static_cast<std::size_t>(prev)];
    sum = to_single(sum + (here.x - before.x) * here.f_value);
    return true;
}

// The running integral at column i, for the data table.
void record_running_integral(const GraphRun& run, double i, float sum) {
    if (const int row = sample_row_of(i); row >= 0) run.record.running_integral[row] = sum;
}

// Carries the running integral on from start in direction s until it passes bound, and stops
// at the first column where it leaves the graph area, has no table row or f is undefined.
void extend_running_integral(const GraphRun& run, const GraphWindow& window, float c_a, float start, float s,
                             float bound, float& sum, double& prev_sum_row) {
    PlotState& plot = run.plot;
    for (int k = 0; k < max_column_visits; ++k) {
        const double i = column_at(start, k, s);
        if (!not_passed(i, bound, s)) return;
        if (i != c_a && !add_strip(run.samples, i, plot.prev_column, sum)) return;
        record_running_integral(run, i, sum);
        const double sum_row = value_to_row(window, sum);
        if (!row_on_graph(sum_row)) return;
        if (i != c_a) {
            run.screen.draw_line(i, sum_row, plot.prev_column, prev_sum_row, running_integral_color);
        }
        plot.prev_column = i;
        prev_sum_row = sum_row;
    }
}

}  // namespace

namespace {

// The report on the label row, printed piece by piece and recorded whole.
void report_integral(const GraphRun& run, bool undefined, float sum) {
    constexpr std::string_view limit_format = "-#.####^^^^";
    constexpr std::string_view sum_format = "-#.##^^^^";
    constexpr std::string_view undefined_text = " is undefined";
    ScreenServices& screen = run.screen;
    const Settings& settings = run.settings;
    IntegralRecord& record = run.record.integral;
    screen.move_cursor(label_row, 1);
    screen.set_text_color(running_integral_color);
    screen.print_text("Integral from ");
    screen.print_formatted(limit_format, settings.limit_a);
    screen.print_text(" to ");
    screen.print_formatted(limit_format, settings.limit_b);
    record.report = "Integral from " + formatted_text(limit_format, settings.limit_a) + " to " +
                    formatted_text(limit_format, settings.limit_b);
    if (undefined) {
        screen.print_text(undefined_text);
        record.report += undefined_text;
    } else {
        screen.print_text(" is ");
        screen.print_formatted(sum_format, sum);
        record.report += " is " + formatted_text(sum_format, sum);
    }
    record.shown = true;
    record.a = settings.limit_a;
    record.b = settings.limit_b;
    record.undefined = undefined;
    record.value = sum;
}

}  // namespace

void integrate(const GraphRun& run) {
    ScreenServices& screen = run.screen;
    PlotState& plot = run.plot;
    const Settings& settings = run.settings;
    const GraphWindow window = graph_window(settings);

    const float c_a = x_to_column(window, settings.limit_a);
    const float c_b = x_to_column(window, settings.limit_b);
    const float s = c_b - c_a < 0 ? -1.0f : 1.0f;
    float sum = 0.0f;
    const float axis = axis_row(window);
    double prev_sum_row = 0.0;

    // Only a degenerate window (an infinite or overflowing width) puts a limit on no table
    // row; then nothing is shaded or drawn and the report shows a sum of 0.
    const bool limits_on_table = sample_row_of(c_a) >= 0 && sample_row_of(c_b) >= 0;

    // From a to b: shade each column, add its strip, and draw the running integral, clipped.
    // Where f is undefined the column is neither shaded nor added, the integral from a to b is
    // undefined, and so the running integral ends there.
    bool undefined = false;
    run.record.shaded = limits_on_table;
    run.record.shading_color = shading_color;
    for (int k = 0; limits_on_table && k < max_column_visits; ++k) {
        const double i = column_at(c_a, k, s);
        if (!not_passed(i, c_b, s)) break;
        const int row = sample_row_of(i);
        if (row < 0) break;
        const SampleRow& sample = run.samples.rows[static_cast<std::size_t>(row)];
        const double fy = value_to_row(window, sample.f_value);
        plot.last_row = fy;
        undefined = undefined || sample.f_undefined;
        if (!sample.f_undefined) {
            screen.draw_line(i, fy, i, axis, shading_color);
            if (!undefined && i != c_a && !add_strip(run.samples, i, plot.prev_column, sum)) break;
            screen.set_pixel(i, fy, curve_color);
        }
        if (!undefined) record_running_integral(run, i, sum);
        const double sum_row = value_to_row(window, sum);
        if (!undefined && i != c_a) {
            screen.draw_line(i, sum_row, plot.prev_column, prev_sum_row, running_integral_color);
        }
        plot.prev_column = i;
        plot.prev_row = fy;
        prev_sum_row = sum_row;
    }

    report_integral(run, undefined, sum);

    if (limits_on_table) {
        // Beyond b to the screen edge, then from a to the opposite edge, afresh from 0.
        const float far_edge = s > 0 ? last_screen_column : 0.0f;
        if (!undefined) extend_running_integral(run, window, c_a, c_b, s, far_edge, sum, prev_sum_row);
        sum = 0.0f;
        extend_running_integral(run, window, c_a, c_a, -s, last_screen_column - far_edge, sum, prev_sum_row);
    }

    wait_for_key(screen);
    leave_graph(screen);
}

}  // namespace velmarin
