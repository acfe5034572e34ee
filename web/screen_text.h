// The program's screen read as text for screen readers: which screen it is, what it holds (the
// form's current entry, the graph's legend and labels), its 25 rows and the picture's name.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/display_model.h"
#include "settings/form_entries.h"

namespace velmarin {

enum class ScreenKind {
    blank,           // nothing on the screen, as after quit
    title,           // the title screen
    help,            // the notation help page
    form,            // the settings form
    drawing,         // the graph screen before its legend: the wait message, the frame, the curve
    graph,           // a graph with its legend
    function_error,  // "error in function" under the wait message
    other,
};

using ScreenRows = std::array<std::string, text_rows>;

struct ScreenView {
    ScreenKind kind = ScreenKind::other;
    ScreenRows rows;  // the text rows without their trailing blanks

    // The form: the highlighted entry, its text as shown, and the line editor's cursor cell in it
    // (from 1; 0 when the editor is idle).
    std::optional<FormEntryId> entry;
    std::string entry_text;
    int edit_position = 0;
    std::string typing_mode;  // "insert" or "overwrite", as the form shows it

    // The graph: the legend ("f(x) = sin x"), the highest derivative labelled under it, and the
    // integral's report as row 24 shows it, blanks run together.
    std::string legend;
    int derivatives = 0;
    std::string integral_report;
    std::string error_text;  // what follows "error in function", as typed

    bool operator==(const ScreenView&) const = default;
};

ScreenView view_of(const DisplayModel& model);

// What the page keeps in its accessibility tree: the rows as text and the picture's name.
struct PageText {
    ScreenRows rows;
    std::string picture_name;

    bool operator==(const PageText&) const = default;
};

// A text without blanks at either end and with each run of blanks inside made one blank.
std::string plain_text(std::string_view text);

// "1st" to "4th": how the graph's labels name the derivatives.
std::string ordinal(int order);

// The number as the program shows it (number_text), without its sign position's blank.
std::string spoken_number(double x);

// How the entry is named when it is read aloud: "b = 1", "f(x) = sin x", "aos logic",
// "quit? no"; the text as the form shows it.
std::string entry_reading(FormEntryId entry, std::string_view text);
// An entry of a number or the function by its name on the form ("min x", "f(x)"); "the entry" for
// the choices.
std::string_view entry_name(FormEntryId entry);

// The canvas's name: what the picture shows. The window comes from the settings when they are
// given, else from the graph's labels.
std::string picture_name(const ScreenView& view, const Settings* settings);

// "x from 0 to 6.28, y from -1 to 1".
std::string window_reading(const ScreenView& view, const Settings* settings);

PageText page_text(const ScreenView& view, const Settings* settings);

}  // namespace velmarin
