// The graph: the screen set-up, the curve, then the derivatives or the integral, key by key.
#pragma once

#include "graph/program.h"

namespace velmarin {

enum class GraphEnd {
    back_to_form,    // leave_graph has reset the display; the form opens again
    function_error,  // "error in function" is on the screen; the program ends
};

// Runs everything from the graph screen's set-up until the student leaves the graph.
GraphEnd open_graph_screen(Program& program);

}  // namespace velmarin
