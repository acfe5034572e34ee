// The curve pass, the only place the function is evaluated, and the dispatch after it.
#include "graph/curve.h"

#include "core/evaluate_columns.h"
#include "graph/derivative.h"
#include "graph/graph_colors.h"
#include "graph/graph_keys.h"
#include "graph/graph_screen.h"
#include "graph/graph_window.h"
#include "graph/integral.h"

namespace velmarin {
namespace {
constexpr int legend_row = 23;
}  // namespace

void curve_pass(Program& program) {
    const GraphWindow window = graph_window(program.settings);
    const double n = program.settings.pixel_step;
    PlotState& plot = program.plot;

    plot.connect_flag = false;
    // i is a double that grows by adding n, so a fractional step visits fractional columns.
    // The columns are evaluated a batch at a time, each value exactly as evaluate gives it, with
    // the function compiled once for the whole pass.
    const PassFunction pass = prepare_pass(program.code);
    ColumnBatch batch;
    for (double i = 0; i <= graph_columns;) {
        batch.count = 0;
        for (double j = i; j <= graph_columns && !batch.full(); j += n) batch.add(column_to_x(window, j), j);
        evaluate_batch(batch, pass, program.code, program.stack, program.memories, window.min_y);
        for (int k = 0; k < batch.count; ++k, i += n) {
            SampleRow& row = program.samples.rows[sample_row_of(i)];
            row.d1_valid = 1;
            row.d2_valid = 1;
            row.d3_valid = 1;

            plot.x = column_to_x(window, i);
            plot.lower_limit = window.min_y;
            plot.column = i;
            const double f = batch_value(batch, k, program.code, program.stack, program.memories, plot);
            plot.last_value = f;
            const double r = value_to_row(window, f);
            plot.last_row = r;

            row.x = plot.x;
            row.f_value = f;
            row.connect = plot.connect_flag ? 1 : 0;

            if (!row_on_graph(r)) {
                plot.connect_flag = false;
            } else {
                if (i > 0 && plot.connect_flag) {
                    program.screen.draw_line(i, r, plot.prev_column, plot.prev_row, graph_color::curve);
                }
                program.screen.set_pixel(i, r, graph_color::curve);
                plot.connect_flag = true;
            }
            plot.prev_column = i;
            plot.prev_row = r;
        }
    }
}

void show_legend(ScreenServices& screen, std::string_view translator_input) {
    screen.move_cursor(legend_row, 1);
    screen.set_text_color(graph_color::curve);
    screen.print_text("f(x) = ");
    screen.print_text(translator_input);
}

void plot_curve(Program& program) {
    curve_pass(program);
    show_legend(program.screen, translator_input(program.settings));
    // Keys compare exactly: "Q", "T" and the two-character keys are other keys.
    const std::string key = wait_for_graph_key(program.screen);
    if (program.settings.calculus_mode == CalculusMode::integral) {
        integrate(program);
    } else if (key == "q") {
        leave_graph(program.screen);
    } else {
        plot_first_derivative(program, key);
    }
}

}  // namespace velmarin
