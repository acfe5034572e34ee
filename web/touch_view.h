// What a phone or tablet is shown besides the picture, from the screen's view: whether the program
// waits for any key (a tap on the picture is then that key), and the form's row being edited, which
// the page shows again enlarged when the picture is too narrow to read.
#pragma once

#include <string>

#include "web/screen_text.h"

namespace velmarin {

struct TouchView {
    bool any_key = false;  // the title screen, the help page or the integral's report stands
    bool editing = false;  // the line editor is open on the current entry
    std::string label;     // the entry as the form names it: "f(x) =", "min x =", "n ="
    std::string text;      // the entry's text as the form shows it
    int cursor = 0;        // the editor's cursor in text, from 0
    bool insert = true;    // the typing mode

    bool operator==(const TouchView&) const = default;
};

TouchView touch_view(const ScreenView& view);

}  // namespace velmarin
