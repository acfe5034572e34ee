#include "graph/integral.h"

#include "graph/graph_keys.h"

namespace velmarin {
void integrate(Program& program) {
    wait_for_graph_key(program.screen);
    leave_graph(program.screen);
}
}  // namespace velmarin
