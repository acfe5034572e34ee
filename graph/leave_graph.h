// The one way out of a graph.
#pragma once

#include "platform/screen_services.h"

namespace velmarin {

// Resets the display to the text screen; the caller then returns to the settings form.
void leave_graph(ScreenServices& screen);

}  // namespace velmarin
