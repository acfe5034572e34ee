// The explored point: moves over the columns the graph visited and the chosen curve's points of
// interest, read out in the labels' numbers from the values the graph drew.
#include "web/graph_explore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "graph/graph_points.h"
#include "graph/graph_window.h"
#include "web/graph_tone.h"
#include "web/graph_words.h"
#include "web/tangent_readout.h"

namespace velmarin {
namespace {

bool curve_shown(const GraphRecord& record, int curve) {
    return record.curves[static_cast<std::size_t>(curve)].shown;
}

// `count` visited columns on from `column` in `direction` (+1 or -1), stopping at the last one
// there is; `column` itself when there is none.
int visited_from(const GraphRecord& record, int column, int direction, int count) {
    // `column` may lie just outside the table, at -1 or sample_rows, since the search starts one
    // step further on. With fewer than `count` visited columns left, the last of them is returned,
    // not a failure.
    int found = column;
    for (int at = column + direction; at >= 0 && at < sample_rows && count > 0; at += direction) {
        if (record.visited[static_cast<std::size_t>(at)]) {
            found = at;
            --count;
        }
    }
    return found;
}

// The next curve drawn after `curve` in `direction`, round from the last to f.
int curve_from(const GraphRecord& record, int curve, int direction) {
    for (int k = 1; k <= curve_count; ++k) {
        // The second remainder is for going back, where the first may be negative: with five
        // curves, -1 from f gives (-1 + 5) % 5 = 4. The last k comes round to `curve` itself, so a
        // lone curve is its own neighbour.
        const int at = ((curve + direction * k) % curve_count + curve_count) % curve_count;
        if (curve_shown(record, at)) return at;
    }
    return curve;
}

// The chosen curve's first point of interest beyond `column` in `direction`; -1 when none.
int point_from(const SampleTable& samples, const GraphRecord& record, int curve, int column, int direction) {
    // Taking the first match as the nearest depends on curve_points listing the points by rising
    // column.
    const std::vector<GraphPoint> points = curve_points(samples, record, curve);
    if (direction > 0) {
        for (const GraphPoint& point : points) {
            if (point.column > column) return point.column;
        }
    } else {
        for (auto point = points.rbegin(); point != points.rend(); ++point) {
            if (point->column < column) return point->column;
        }
    }
    return -1;
}

std::string side_name(int direction) {
    return direction > 0 ? "right" : "left";
}

}  // namespace

bool graph_stands(const Program& program) {
    return program.shown.screen == ShownScreen::graph && program.record.shown;
}

std::string explore_readout(const SampleTable& samples, const GraphRecord& record, int curve, int column) {
    if (column < 0 || column >= sample_rows) return {};
    std::string line = "x = " + label_number(samples.rows[static_cast<std::size_t>(column)].x);
    for (int shown = 0; shown < curve_count; ++shown) {
        if (!curve_shown(record, shown)) continue;
        const double value = curve_value(samples, record, shown, column);
        line += "  ";
        line += curve_symbol(shown) + "(x)";
        line += std::isnan(value) ? " undefined" : " = " + label_number(value);
    }
    // Several points of one kind can share a column; each kind is named once, the first set off by
    // two spaces and the others by commas.
    std::vector<PointKind> kinds;
    for (const GraphPoint& point : curve_points(samples, record, curve)) {
        if (point.column != column || std::find(kinds.begin(), kinds.end(), point.kind) != kinds.end())
            continue;
        line += kinds.empty() ? "  " : ", ";
        line += point_kind_name(point.kind);
        kinds.push_back(point.kind);
    }
    return line;
}

// The derivatives drawn are not compared, so drawing one more keeps the student's place. Losing
// the chosen curve does start afresh, as there would be nothing to follow.
void GraphExplore::follow_graph(const GraphRecord& record) {
    if (record.window == window_ && record.step == step_ && record.legend == legend_ &&
        curve_shown(record, curve_))
        return;
    // leave() clears the whole object, so the new graph's marks have to be stored after it.
    leave();
    window_ = record.window;
    step_ = record.step;
    legend_ = record.legend;
}

ExplorePoint GraphExplore::point(const Program& program) {
    ExplorePoint point;
    if (!graph_stands(program)) return point;
    const GraphRecord& record = program.record;
    follow_graph(record);
    point.curve = curve_;
    point.column = column_;
    // Before the first move, or just after follow_graph met another graph, there is only the curve
    // to tell: the readout stays empty and the pitch 0.
    if (column_ < 0) return point;
    const double value = curve_value(program.samples, record, curve_, column_);
    const double row = value_to_row(record.window, value);
    // The readout still gives a value that lies off the window; only its row and pitch are
    // withheld.
    point.row = row_on_graph(row) ? row : not_recorded;
    point.hz = tone_hz(value, record.window.min_y, record.window.max_y);
    point.readout = explore_readout(program.samples, record, curve_, column_);
    return point;
}

ExplorePoint GraphExplore::move(const Program& program, ExploreMove move) {
    if (!graph_stands(program)) return {};
    const GraphRecord& record = program.record;
    follow_graph(record);
    // Relies on the order of ExploreMove, where even numbers go back and odd ones forth: ten_left
    // is 2 and gives -1, point_after is 5 and gives +1.
    const int direction = static_cast<int>(move) % 2 == 0 ? -1 : 1;
    // Before the first move the point stands beyond the end it comes in from.
    const int from = column_ >= 0 ? column_ : (direction > 0 ? -1 : sample_rows);
    std::string note;
    switch (move) {
        case ExploreMove::column_left:
        case ExploreMove::column_right:
        case ExploreMove::ten_left:
        case ExploreMove::ten_right: {
            const bool ten = move == ExploreMove::ten_left || move == ExploreMove::ten_right;
            // The first move goes one visited column even for the long step, so that it lands on
            // the graph's end and not ten columns in.
            const int to = visited_from(record, from, direction, ten && column_ >= 0 ? explore_long_step : 1);
            // A long step cut short says nothing of the end: with four visited columns left it
            // moves four, and only the next press gives the note.
            if (to == column_) note = "At the graph's " + side_name(direction) + " end.";
            // With no visited column to find, `to` is still the place outside the table, which
            // must not be stored as the point's column.
            if (to >= 0 && to < sample_rows) column_ = to;
            break;
        }
        case ExploreMove::point_before:
        case ExploreMove::point_after: {
            const int to = point_from(program.samples, record, curve_, from, direction);
            if (to < 0) {
                note = "No point of interest of " + curve_title(record, curve_) + " further " +
                       side_name(direction) + ".";
            } else {
                column_ = to;
            }
            break;
        }
        case ExploreMove::next_curve:
        case ExploreMove::previous_curve: {
            const int to = curve_from(record, curve_, direction);
            note = to == curve_ ? "Only " + curve_title(record, to) + " is drawn."
                                : curve_title(record, to) + " chosen.";
            // The column stays, so the same x is read out for the new curve. Before the first move
            // there is no readout, and the note is said alone.
            curve_ = to;
            break;
        }
    }
    // The local variable hides the method of the same name, hence this->.
    ExplorePoint point = this->point(program);
    point.said = note.empty() || point.readout.empty() ? note + point.readout : note + " " + point.readout;
    return point;
}

}  // namespace velmarin
