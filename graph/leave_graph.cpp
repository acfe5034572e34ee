// The reset of the display that ends every graph.
#include "graph/leave_graph.h"

namespace velmarin {

void leave_graph(ScreenServices& screen) {
    reset_text_display(screen);
}

}  // namespace velmarin
