// The window's title: the notes on the form's function, set through SDL only when it changes.
#include "window/notes_title.h"

#include <SDL.h>

#include "aos/function_notes.h"

namespace velmarin {
namespace {

// What the notes depend on.
bool same_function(const Settings& a, const Settings& b) {
    return a.function_text == b.function_text && a.notation == b.notation && a.min_x == b.min_x &&
           a.max_x == b.max_x;
}

}  // namespace

std::string notes_title(const std::vector<std::string>& notes) {
    std::string title = window_name;
    for (const std::string& note : notes) title += " \u2014 " + note;
    return title;
}

void NotesTitle::follow(SdlScreen& screen, const Program& program) {
    const bool on_form = program.shown.screen == ShownScreen::form;
    if (on_form == on_form_ && (!on_form || same_function(noted_, program.settings))) return;
    on_form_ = on_form;
    noted_ = program.settings;
    const std::string title = on_form ? notes_title(function_notes(program.settings)) : window_name;
    if (title == title_ || screen.window() == nullptr) return;
    title_ = title;
    SDL_SetWindowTitle(screen.window(), title_.c_str());
}

}  // namespace velmarin
