// The notes of each graph's function, at the switch to the graph's mode.
#include "runner/notes_screen.h"

#include <variant>

#include "aos/function_notes.h"
#include "platform/display_model.h"

namespace velmarin {

void NotesScreen::on_call(const ScreenCall& call) {
    if (call.op != ScreenOp::set_mode || std::get<int>(call.args[0]) != graphics_mode || !settings_) return;
    for (const std::string& note : function_notes(*settings_)) err_ += "note: " + note + '\n';
}

}  // namespace velmarin
