// The curve pass, the only place the function is evaluated, and the dispatch after it.
#include "graph/curve.h"

#include <array>
#include <cstddef>

#include "aos/translate_function.h"
#include "core/evaluate_columns.h"
#include "graph/derivative.h"
#include "graph/graph_colors.h"
#include "graph/graph_rows.h"
#include "graph/graph_window.h"
#include "graph/integral.h"
#include "graph/leave_graph.h"

namespace velmarin {
namespace {

// One evaluation of the pass: a visited column, which is drawn, and a whole column, which goes
// into the sample table. With a step of 1 or more every visit is both. With a smaller step the
// visits draw the curve and the whole columns 0 to 640 are evaluated at their own x besides,
// merged into the visits in column order (a visit that falls on a whole column is both), so
// the table holds one true sample per column whatever the step.
struct CurvePoint {
    double column = 0.0;
    bool drawn = false;
    bool recorded = false;
};

class CurvePoints {
public:
    explicit CurvePoints(double n) : n_(n), whole_columns_(n < 1) {}

    bool done() const { return visit_ > graph_columns && (!whole_columns_ || whole_ > graph_columns); }

    CurvePoint next() {
        const bool visit_left = visit_ <= graph_columns;
        if (!whole_columns_) return take_visit(true);
        if (whole_ > graph_columns || (visit_left && visit_ < whole_)) return take_visit(false);
        if (visit_left && visit_ == whole_) {
            whole_ += 1;
            return take_visit(true);
        }
        const CurvePoint point{whole_, false, true};
        whole_ += 1;
        return point;
    }

private:
    // The visits grow by adding n, as a fractional step always has, so they fall where they did.
    CurvePoint take_visit(bool recorded) {
        const CurvePoint point{visit_, true, recorded};
        visit_ += n_;
        return point;
    }

    double n_;
    bool whole_columns_;
    double visit_ = 0.0;
    double whole_ = 0.0;
};

// The connect flag as the step-1 chain of whole columns sees it: a fractional step's table
// holds the same flags as a step of 1.
void record_sample(SampleRow& row, double x, double f, bool failed, double r, bool& chain_connected) {
    if (failed) chain_connected = false;
    row.d1_valid = 1;
    row.d2_valid = 1;
    row.d3_valid = 1;
    row.x = x;
    row.f_value = f;
    row.f_undefined = failed;
    row.connect = chain_connected ? 1 : 0;
    chain_connected = row_on_graph(r);
}

}  // namespace

void curve_pass(const GraphRun& run) {
    const GraphWindow window = graph_window(run.settings);
    const double n = run.settings.pixel_step;
    PlotState& plot = run.plot;

    start_graph_record(run.record, window, n);
    CurveRecord& shown = run.record.curves[0];
    shown.shown = true;
    shown.color = graph_color::curve;
    plot.connect_flag = false;
    bool table_connected = false;  // the chain of recorded columns, apart from the drawn one
    double last_recorded_row = 0.0;
    CurvePoints points(n);
    // The points are evaluated a batch at a time, each value exactly as evaluate gives it.
    // The function is compiled once for the whole pass.
    const PassFunction pass = prepare_pass(run.code);
    ColumnBatch batch;
    std::array<CurvePoint, batch_columns> batch_points{};
    while (!points.done()) {
        batch.count = 0;
        while (!points.done() && !batch.full()) {
            const CurvePoint point = points.next();
            batch_points[static_cast<std::size_t>(batch.count)] = point;
            batch.add(column_to_x(window, point.column), point.column);
        }
        evaluate_batch(batch, pass, run.code, run.stack, run.memories, window.min_y);
        for (int k = 0; k < batch.count; ++k) {
            const CurvePoint& point = batch_points[static_cast<std::size_t>(k)];
            const double i = point.column;
            plot.x = batch.x[static_cast<std::size_t>(k)];
            plot.lower_limit = window.min_y;
            plot.column = i;
            const bool connected_before = plot.connect_flag;
            plot.connect_flag = true;
            const double f = batch_value(batch, k, run.code, run.stack, run.memories, plot);
            const bool failed = !plot.connect_flag;
            plot.connect_flag = connected_before && !failed;
            plot.last_value = f;
            const double r = value_to_row(window, f);
            plot.last_row = r;

            if (point.recorded) {
                const int at = sample_row_of(i);
                record_sample(run.samples.rows[at], plot.x, f, failed, r, table_connected);
                run.record.visited[at] = true;
                shown.columns[at] = failed ? ColumnShows::undefined : column_shows(f, r);
                last_recorded_row = r;
            }
            if (!point.drawn) continue;

            if (!row_on_graph(r)) {
                plot.connect_flag = false;
            } else {
                if (i > 0 && plot.connect_flag) {
                    run.screen.draw_line(i, r, plot.prev_column, plot.prev_row, graph_color::curve);
                }
                run.screen.set_pixel(i, r, graph_color::curve);
                plot.connect_flag = true;
            }
            plot.prev_column = i;
            plot.prev_row = r;
        }
    }
    // The passes that read the table start from its last column, 640, as after a step of 1.
    if (n < 1) {
        plot.prev_column = graph_columns;
        plot.prev_row = last_recorded_row;
    }
}

void show_legend(ScreenServices& screen, GraphRecord& record, std::string_view translator_input) {
    screen.move_cursor(legend_row, 1);
    screen.set_text_color(graph_color::curve);
    screen.print_text(legend_start);
    screen.print_text(translator_input);
    record.legend = std::string(legend_start) + std::string(translator_input);
    record.shown = true;
}

void plot_curve(const GraphRun& run) {
    curve_pass(run);
    show_legend(run.screen, run.record, translator_input(run.settings.function_text));
    // Keys compare exactly: "Q", "T" and the two-character keys are other keys.
    const std::string key = wait_for_key(run.screen);
    if (run.settings.calculus_mode == CalculusMode::integral) {
        integrate(run);
    } else if (key == "q") {
        leave_graph(run.screen);
    } else {
        plot_first_derivative(run, key);
    }
}

}  // namespace velmarin
