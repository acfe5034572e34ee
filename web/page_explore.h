// The page's side of exploring the graph: the explore keys of explore.js moved through the
// browser-free GraphExplore, and the point shown over the picture, read out on the line, said and
// sounded, each handed to explore.js.
#pragma once

#include <cstdint>

#include "platform/display_model.h"
#include "settings/program.h"
#include "web/graph_explore.h"

namespace velmarin {

class PageExplore {
public:
    // The run whose graph is explored; nullptr between runs. A new run starts afresh.
    void follow(const Program* program);
    // The program waits for a key: while a graph stands the page offers its explore keys, and a
    // point placed before shows the curves drawn since; when none stands, the point is left.
    void waiting(const DisplayModel& model);
    // An explore key, by its number in ExploreMove.
    void move(int move);

private:
    void leave();

    const Program* program_ = nullptr;
    GraphExplore explore_;
    bool standing_ = false;  // the page offers its explore keys
    std::uint64_t waited_changes_ = ~std::uint64_t{0};
};

}  // namespace velmarin
