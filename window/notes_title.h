// The window's title while the settings form shows: VELMARIN and the notes on the function.
#pragma once

#include <string>
#include <vector>

#include "core/settings.h"
#include "settings/program.h"
#include "window/sdl_screen.h"

namespace velmarin {

// The window's name, then " — " and each note.
std::string notes_title(const std::vector<std::string>& notes);

// Keeps the title in step with the program: the notes of the function while the form shows,
// the bare name on every other screen. Meant for the screen's idle hook, so it looks only while
// the program waits for a key; the notes are worked out again only when what they depend on changes.
class NotesTitle {
public:
    void follow(SdlScreen& screen, const Program& program);

private:
    bool on_form_ = false;
    Settings noted_;  // the settings the title's notes are of, when on_form_
    std::string title_ = window_name;
};

}  // namespace velmarin
