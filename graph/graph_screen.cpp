#include "graph/graph_screen.h"
namespace velmarin {
GraphEnd open_graph_screen(Program&) { return GraphEnd::back_to_form; }
}  // namespace velmarin
