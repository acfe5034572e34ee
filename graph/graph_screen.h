// The graph: the screen set-up, the curve, then the derivatives or the integral, key by key.
#pragma once

#include "graph/graph_window.h"
#include "graph/graph_run.h"
#include "platform/screen_services.h"

namespace velmarin {

enum class GraphEnd {
    back_to_form,    // leave_graph has reset the display; the form opens again
    function_error,  // "error in function" is on the screen; the program ends
};

// Runs everything from the graph screen's set-up until the student leaves the graph.
GraphEnd open_graph_screen(const GraphRun& run);

// The steps of open_graph_screen before the curve.
void set_up_graph_screen(ScreenServices& screen);  // mode 9, graph palette, text in the frame colour
void draw_window_frame(ScreenServices& screen);    // edges, midlines and their ticks; any window
void label_window(ScreenServices& screen, const GraphWindow& window);  // "X", "Y" and the four limits

}  // namespace velmarin
