// What the text screens show, written where they are drawn: which screen stands (the opening
// screens, the form, a graph, the function's error, the cleared screen after quit) and the form's
// entries as shown. The graph screen's own record is GraphRecord. Nothing in the program reads
// either back; the page's words do.
#pragma once

#include <array>
#include <string>

#include "core/settings.h"
#include "settings/form_entries.h"

namespace velmarin {

enum class ShownScreen {
    none,            // nothing drawn yet
    title,           // the title screen
    help,            // the notation help page
    form,            // the settings form
    graph,           // the graph screen: the wait message, then the graph (GraphRecord says which)
    function_error,  // "error in function" under the wait message
    cleared,         // the screen cleared as the program quits
};

struct FormRecord {
    // Each entry's value as the form shows it now, in the order of form_entries.
    std::array<std::string, form_entries.size()> values{};
    FormEntryId current = FormEntryId::function;  // the highlighted entry
    int edit_position = 0;  // the line editor's cursor in the current entry, from 1; 0 when idle
    TypingMode typing_mode = TypingMode::insert;

    std::string& value(FormEntryId id) { return values[static_cast<std::size_t>(id)]; }
    const std::string& value(FormEntryId id) const { return values[static_cast<std::size_t>(id)]; }
};

struct ScreenRecord {
    ShownScreen screen = ShownScreen::none;
    FormRecord form;
    std::string version;     // the title screen's version line
    std::string error_text;  // the function text the translator rejected, as it was given
};

}  // namespace velmarin
