// Waiting for a key on the graph screen, and the reset of the display that ends every graph.
#include "graph/graph_keys.h"

namespace velmarin {

std::string wait_for_graph_key(ScreenServices& screen) {
    return wait_for_key(screen);
}

void leave_graph(ScreenServices& screen) {
    reset_text_display(screen);
}

}  // namespace velmarin
