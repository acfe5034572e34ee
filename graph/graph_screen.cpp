// Opening the graph screen: palette, translation under the wait message, frame, ticks and labels.
#include "graph/graph_screen.h"

#include "aos/translate_function.h"
#include "graph/curve.h"
#include "graph/graph_colors.h"

namespace velmarin {
namespace {

constexpr const char* wait_message = "Wait while I think...........";  // eleven points

// The frame's geometry, from the screen's last row 349 and last column 639.
constexpr int tick_count = 20;           // each edge and midline is cut into 20 parts
constexpr int tick_row_step = 16;        // (7 * 349 - 43) / 150 = 320 / 20
constexpr int tick_column_step = 32;     // 640 / 20
constexpr int edge_tick_length = 3;      // ticks on the edges reach 3 pixels in
constexpr int middle_tick_top = 158;     // (7 * 349 - 73) / 15
constexpr int middle_tick_bottom = 162;  // (7 * 349 - 13) / 15
constexpr int bottom_tick_top = 316;     // 2 * (7 * 349 - 73) / 15
constexpr int middle_tick_left = 318;    // (639 - 3) / 2
constexpr int middle_tick_right = 322;   // (639 + 5) / 2
constexpr int right_tick_left = graph_right_edge - edge_tick_length;  // 636

// Label places on the 80-column text screen.
struct LabelPlace {
    int row;
    int column;
};
constexpr LabelPlace y_label{2, 39};   // 80 / 2 - 1
constexpr LabelPlace x_label{11, 78};  // 80 - 2
constexpr LabelPlace min_x_label{13, 2};
constexpr LabelPlace max_x_label{13, 70};  // 80 - 10
constexpr LabelPlace max_y_label{2, 42};   // 80 / 2 + 2
constexpr LabelPlace min_y_label{22, 42};
constexpr const char* limit_format = "###.####";

void place_label(ScreenServices& screen, LabelPlace at) {
    screen.move_cursor(at.row, at.column);
    screen.show_cursor(false);
}

void text_label(ScreenServices& screen, LabelPlace at, const char* text) {
    place_label(screen, at);
    screen.print_text(text);
    screen.new_line();
}

void limit_label(ScreenServices& screen, LabelPlace at, double value) {
    place_label(screen, at);
    screen.print_formatted(limit_format, value);
    screen.new_line();
}

}  // namespace

void set_up_graph_screen(ScreenServices& screen) {
    screen.set_mode(9);
    screen.reset_palette();
    for (int attribute = 1; attribute < static_cast<int>(graph_palette.size()); ++attribute) {
        screen.set_palette(attribute, graph_palette[attribute]);
    }
    screen.set_text_color(graph_color::frame);
}

void draw_window_frame(ScreenServices& screen) {
    constexpr int c = graph_color::frame;
    constexpr int right = graph_right_edge;
    constexpr int bottom = graph_bottom_row;
    constexpr int middle_row = graph_middle_row;
    constexpr int middle_column = graph_middle_column;
    screen.draw_line(0, middle_row, right, middle_row, c);
    screen.draw_line(0, bottom, right, bottom, c);
    screen.draw_line(0, 0, right, 0, c);
    screen.draw_line(middle_column, 0, middle_column, bottom, c);
    screen.draw_line(0, 0, 0, bottom, c);
    screen.draw_line(right, 0, right, bottom, c);

    // Each set is complete before the next; for k = 20 the column ticks fall on column 640,
    // beyond the screen, and draw nothing.
    for (int k = 0; k <= tick_count; ++k) {
        screen.draw_line(0, tick_row_step * k, edge_tick_length, tick_row_step * k, c);
    }
    for (int k = 0; k <= tick_count; ++k) {
        screen.draw_line(tick_column_step * k, 0, tick_column_step * k, edge_tick_length, c);
    }
    for (int k = 0; k <= tick_count; ++k) {
        screen.draw_line(middle_tick_left, tick_row_step * k, middle_tick_right, tick_row_step * k, c);
    }
    for (int k = 0; k <= tick_count; ++k) {
        screen.draw_line(tick_column_step * k, middle_tick_top, tick_column_step * k, middle_tick_bottom, c);
    }
    for (int k = 0; k <= tick_count; ++k) {
        screen.draw_line(right_tick_left, tick_row_step * k, right, tick_row_step * k, c);
    }
    for (int k = 0; k <= tick_count; ++k) {
        screen.draw_line(tick_column_step * k, bottom_tick_top, tick_column_step * k, bottom, c);
    }
}

void label_window(ScreenServices& screen, const GraphWindow& window) {
    text_label(screen, y_label, "Y");
    text_label(screen, x_label, "X");
    limit_label(screen, min_x_label, window.min_x);
    limit_label(screen, max_x_label, window.max_x);
    limit_label(screen, max_y_label, window.max_y);
    limit_label(screen, min_y_label, window.min_y);
}

GraphEnd open_graph_screen(const GraphRun& run) {
    ScreenServices& screen = run.screen;
    set_up_graph_screen(screen);
    // The mode switch has put the cursor at row 1, column 1. The message stays while the
    // translator runs, and an aos text it rejects leaves its own message below it.
    screen.print_text(wait_message);
    screen.new_line();
    if (!translate_function(translator_input(run.settings.function_text), run.settings.notation,
                            run.code, screen)) {
        return GraphEnd::function_error;
    }
    screen.clear_screen();
    draw_window_frame(screen);
    label_window(screen, graph_window(run.settings));
    plot_curve(run);
    return GraphEnd::back_to_form;
}

}  // namespace velmarin
