// Waiting for a key on the graph screen, and the one way out of a graph.
#pragma once

#include <string>

#include "platform/screen_services.h"

namespace velmarin {

// Polls read_key until it returns a key, and returns it.
std::string wait_for_graph_key(ScreenServices& screen);

// Resets the display to the text screen; the caller then returns to the settings form.
void leave_graph(ScreenServices& screen);

}  // namespace velmarin
