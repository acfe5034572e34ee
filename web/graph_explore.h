// The point a student moves along a curve of the graph that stands, by the page's explore keys:
// which curve it follows and at which column, and what is read out there. No browser in it.
#pragma once

#include <string>

#include "graph/graph_record.h"
#include "graph/sample_table.h"
#include "settings/program.h"

namespace velmarin {

// The page's explore keys, in the order of their numbers there (explore.js): in pairs, back then
// forth.
enum class ExploreMove {
    column_left,
    column_right,
    ten_left,
    ten_right,
    point_before,  // the chosen curve's previous point of interest
    point_after,
    previous_curve,
    next_curve,  // f, then each derivative drawn, then f again
};
inline constexpr int explore_move_count = 8;

// How far ten_left and ten_right go, in the columns the graph visited.
inline constexpr int explore_long_step = 10;

// Where the point is after a move.
struct ExplorePoint {
    int curve = 0;        // 0: f, 1 to 4: the derivative of that order
    int column = -1;      // the sample table's row; -1 before the first move
    double row = 0.0;     // the picture row of the chosen curve's value; NaN off the window or undefined
    double hz = 0.0;      // that value's pitch on the tone's scale; 0 when it has none
    std::string readout;  // "x = 1.5708  f(x) = 1.0000  f'(x) = 0.0000  maximum"
    std::string said;  // the live region's words: the curve chosen, or why the point stayed, then the readout
};

// A graph stands on the screen, its legend up, waiting for its keys.
bool graph_stands(const Program& program);

// The line at a column: x, each curve drawn at its value there ("undefined" where it has none),
// and the kinds of the chosen curve's points of interest that sit at it.
std::string explore_readout(const SampleTable& samples, const GraphRecord& record, int curve, int column);

class GraphExplore {
public:
    // The point after a move on the graph that stands; a graph other than the one explored so far
    // starts afresh: f chosen, the point placed by the move from beyond the end it moves from.
    ExplorePoint move(const Program& program, ExploreMove move);
    // The point where it stands, nothing said: after a derivative was drawn, its value joins in.
    ExplorePoint point(const Program& program);
    bool placed() const { return column_ >= 0; }
    void leave() { *this = GraphExplore{}; }

private:
    void follow_graph(const GraphRecord& record);

    int curve_ = 0;
    int column_ = -1;
    // The graph explored, told apart from the next one by what its record says of it.
    GraphWindow window_;
    double step_ = 0.0;
    std::string legend_;
};

}  // namespace velmarin
