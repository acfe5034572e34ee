// Waiting for a key on the graph screen, and the reset of the display that ends every graph.
#include "graph/graph_keys.h"

namespace velmarin {

std::string wait_for_graph_key(ScreenServices& screen) {
    for (;;) {
        std::string key = screen.read_key();
        if (!key.empty()) return key;
    }
}

void leave_graph(ScreenServices& screen) {
    screen.set_mode(2);
    screen.set_mode(0);
}

}  // namespace velmarin
