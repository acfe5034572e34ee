// The explored point handed to the page's explore.js (velmarinExplore), and its explore keys'
// entry point.
#include "web/page_explore.h"

#include <emscripten/emscripten.h>

#include "web/web_screen.h"

namespace velmarin {
namespace {

// clang-format off
EM_JS(void, explore_offer, (int on), { velmarinExplore.offer(!!on); });
// row: the picture row of the point, NaN when it is off the window or undefined; said: "" to say
// nothing, as when a derivative drawn since joins the readout.
EM_JS(void, explore_show, (int column, double row, double hz, const char* readout, const char* said), {
    velmarinExplore.show(column, row, hz, UTF8ToString(readout), UTF8ToString(said));
});
// clang-format on

void show(const ExplorePoint& point, bool with_words) {
    explore_show(point.column, point.row, point.hz, point.readout.c_str(),
                 with_words ? point.said.c_str() : "");
}

}  // namespace

void PageExplore::follow(const Program* program) {
    program_ = program;
    leave();
}

void PageExplore::leave() {
    explore_.leave();
    waited_changes_ = ~std::uint64_t{0};
    if (standing_) explore_offer(0);
    standing_ = false;
}

void PageExplore::waiting(const DisplayModel& model) {
    // A wait that only goes on, with nothing drawn since, changes nothing.
    if (model.changes() == waited_changes_) return;
    waited_changes_ = model.changes();
    if (program_ == nullptr || !graph_stands(*program_)) {
        leave();
        return;
    }
    if (!standing_) explore_offer(1);
    standing_ = true;
    show(explore_.point(*program_), false);
}

void PageExplore::move(int move) {
    if (program_ == nullptr || !standing_ || move < 0 || move >= explore_move_count) return;
    const ExplorePoint point = explore_.move(*program_, static_cast<ExploreMove>(move));
    if (point.said.empty()) return;
    show(point, true);
}

}  // namespace velmarin

// --- The entry point of explore.js's keys and on-screen keys -------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE void velmarin_explore(velmarin::WebScreen* screen, int move) {
    screen->explore(move);
}

}  // extern "C"
