// The derivative passes of orders 1 to 4, the tangent lines of the first order, and the key flow
// from one order to the next.
#include "graph/derivative.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "graph/graph_colors.h"
#include "graph/graph_rows.h"
#include "graph/leave_graph.h"
#include "graph/sample_table.h"

namespace velmarin {
namespace {

// What a pass of one order reads, writes and draws. Order 4 stores neither values nor flags.
struct DerivativeOrder {
    double SampleRow::*source = nullptr;
    double SampleRow::*source_flag = nullptr;
    double SampleRow::*result = nullptr;
    double SampleRow::*result_flag = nullptr;
    int color = 0;
};

// Indexed by order; index 0 unused.
constexpr std::array<DerivativeOrder, highest_derivative + 1> orders = {{
    {},
    {&SampleRow::f_value, &SampleRow::connect, &SampleRow::d1, &SampleRow::d1_valid, graph_color::first},
    {&SampleRow::d1, &SampleRow::d1_valid, &SampleRow::d2, &SampleRow::d2_valid, graph_color::second},
    {&SampleRow::d2, &SampleRow::d2_valid, &SampleRow::d3, &SampleRow::d3_valid, graph_color::third},
    {&SampleRow::d3, &SampleRow::d3_valid, nullptr, nullptr, graph_color::fourth},
}};

// Only columns beyond the threshold draw: order 1 skips its first columns outright, and each
// higher order waits until the orders below have had enough valid columns.
double draw_threshold(int order, double n) {
    constexpr double first_order_threshold = 3;
    return order == 1 ? first_order_threshold : (order + 2) * n;
}

struct Segment {
    double x1, y1, x2, y2;
};

// The segment's two ends show the quotients formed at the rows of i and of p: each at the column
// where it is drawn, for the data table.
void record_segment(GraphRecord& record, int order, const Segment& s, int ri, int rp) {
    ColumnValues& drawn = record.drawn[order];
    if (const int at = sample_row_of(s.x1); at >= 0) drawn[at] = record.formed[order][ri];
    if (const int at = sample_row_of(s.x2); at >= 0) drawn[at] = record.formed[order][rp];
}

// The segment a pass forms at column i: order 1 joins i to the previous column; orders 2 and 3
// draw it one step to the left, order 4 two steps, where the values below it were formed.
Segment segment_at(int order, double i, double r, double p, double prev_row, double n) {
    switch (order) {
        case 1:
            return {i, r, p, prev_row};
        case 4:
            return {p - n, r, p - 2 * n, prev_row};
        default:
            return {p, r, p - n, prev_row};
    }
}

// Clears the result flag of the columns the given distances right of column i, each at the row
// its column rounds to: for a half column i + 1 rounds to the row of i or two beyond, never to the
// row of i plus one. Rows beyond 640 are dropped.
void clear_flags(SampleTable& samples, double SampleRow::*flag, double i,
                 std::initializer_list<int> distances) {
    if (flag == nullptr) return;
    for (const int d : distances) {
        const int row = sample_row_of(i + d);
        if (row >= 0) samples.rows[static_cast<std::size_t>(row)].*flag = 0;
    }
}

// What the order shows at a column whose quotient maps to row r: a value on the window shows only
// where the pass drew its segment.
ColumnShows shown_at(double formed, double r, bool drawn) {
    const ColumnShows shows = column_shows(formed, r);
    return shows == ColumnShows::drawn && !drawn ? ColumnShows::nothing : shows;
}

// The tangent step: on every third column away from the edges, where the 41 by 41 square around
// the curve point stays inside the graph area.
constexpr int tangent_half = 20;  // the square reaches 20 pixels each way
constexpr int tangent_column_spacing = 3;
constexpr double tangent_first_after = 19;  // 19 < i < 619
constexpr double tangent_last_before = 619;
constexpr double tangent_top = 20;  // 20 < fy < 300
constexpr double tangent_bottom = 300;
constexpr double tangent_shown_s = 0.1;

bool tangent_column(double i, int row) {
    return row % tangent_column_spacing == 0 && i > tangent_first_after && i < tangent_last_before;
}

bool tangent_row(double fy) {
    return fy > tangent_top && fy < tangent_bottom;
}

void print_label(ScreenServices& screen, int column, int color, std::string_view text) {
    screen.move_cursor(label_row, column);
    screen.set_text_color(color);
    screen.print_text(text);
}

// Where each order's label stands on the label row; index 0 unused.
constexpr std::array<int, highest_derivative + 1> label_columns{0, 1, 20, 40, 60};

// The first order's label leaves its ordinal blank until the second order is drawn beside it.
constexpr std::size_t ordinal_width = 3;  // "1st"

}  // namespace

void flash_tangent(ScreenServices& screen, const GraphWindow& window, double i, double fy, double q) {
    constexpr double h = tangent_half;
    const PixelRect under = screen.save_rect(i - h, fy - h, i + h, fy + h);
    const float s = slope_to_pixels(window, q);
    // The offsets are single-precision like the slope. A NaN slope takes the second branch and
    // gives NaN ends, which draw nothing.
    if (s > 1 || s < -1) {
        const float dx = static_cast<float>(tangent_half) / s;
        screen.draw_line(i + dx, fy - h, i - dx, fy + h, graph_color::tangent);  // 40 rows high
    } else {
        const float dy = static_cast<float>(tangent_half) * s;
        screen.draw_line(i + h, fy - dy, i - h, fy + dy, graph_color::tangent);  // 40 columns wide
    }
    screen.wait_seconds(tangent_shown_s);
    screen.restore_rect(i - h, fy - h, under);
}

void derivative_pass(const GraphRun& run, int order, bool tangents) {
    const DerivativeOrder& o = orders[order];
    const GraphWindow window = graph_window(run.settings);
    const double n = table_step(run.settings.pixel_step);
    const double threshold = draw_threshold(order, n);
    const bool with_tangents = tangents && order == 1;
    SampleTable& samples = run.samples;
    PlotState& plot = run.plot;
    CurveRecord& shown = run.record.curves[order];
    shown.shown = true;
    shown.color = o.color;

    for (double i = 0; i <= graph_columns; i += n) {
        // At column 0, prev_column is the last column of the pass before.
        const double p = plot.prev_column;
        const int ri = sample_row_of(i);
        const int rp = sample_row_of(p);
        if (rp < 0) continue;  // never after a curve pass; no row is read from anything else
        const SampleRow& prev = samples.rows[rp];
        SampleRow& row = samples.rows[ri];

        // A column whose x equals the previous column's (a window too narrow for neighbouring
        // columns to differ in x) forms no quotient and is passed over, prev_column and
        // prev_row kept.
        const double dx = row.x - prev.x;
        if (dx == 0) continue;
        const double q = (row.*o.source - prev.*o.source) / dx;
        if (o.result != nullptr) row.*o.result = q;
        record_quotient(run.record, samples, order, ri, rp, q);
        plot.last_value = q;
        const double r = value_to_row(window, q);
        plot.last_row = r;

        if (!row_on_graph(r)) clear_flags(samples, o.result_flag, i, {0, 4, 2});

        if (with_tangents && tangent_column(i, ri)) {
            const double fy = value_to_row(window, row.f_value);
            if (tangent_row(fy)) {
                run.record.tangent_column = ri;
                flash_tangent(run.screen, window, i, fy, q);
                run.record.tangent_column = -1;
            }
        }

        if (row.*o.source_flag == 0) clear_flags(samples, o.result_flag, i, {0, 1, 2, 4});

        const bool drawn = i > threshold && prev.*o.source_flag == 1 && row.*o.source_flag == 1;
        if (drawn) {
            const Segment s = segment_at(order, i, r, p, plot.prev_row, n);
            run.screen.draw_line(s.x1, s.y1, s.x2, s.y2, o.color);
            record_segment(run.record, order, s, ri, rp);
        }
        if (i > threshold) shown.columns[ri] = shown_at(run.record.formed[order][ri], r, drawn);
        plot.prev_column = i;
        plot.prev_row = r;
    }
}

void plot_first_derivative(const GraphRun& run, std::string_view key) {
    derivative_pass(run, 1, key == "t");
    const std::string_view first = derivative_names[1];
    print_label(run.screen, label_columns[1], graph_color::first,
                std::string(ordinal_width, ' ') + std::string(first.substr(ordinal_width)));
    if (wait_for_key(run.screen) == "q") {
        leave_graph(run.screen);
    } else {
        plot_higher_derivative(run, 2);
    }
}

void plot_higher_derivative(const GraphRun& run, int order) {
    derivative_pass(run, order, false);
    ScreenServices& screen = run.screen;
    switch (order) {
        case 2:
            // The first label's ordinal, over its blanks.
            print_label(screen, label_columns[1], graph_color::first,
                        derivative_names[1].substr(0, ordinal_width));
            [[fallthrough]];
        default:
            print_label(screen, label_columns[order], orders[order].color, derivative_names[order]);
            break;
    }
    const std::string key = wait_for_key(screen);
    if (order == highest_derivative || key == "q") {
        leave_graph(screen);
    } else {
        plot_higher_derivative(run, order + 1);
    }
}

}  // namespace velmarin
