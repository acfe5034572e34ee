// The program's screen read for screen readers: which screen it is and what it holds (the form's
// entries, the graph's legend, curves and report), from the records the program keeps of what it
// draws; its 25 rows as text, and the picture's name.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/display_model.h"
#include "settings/form_entries.h"
#include "settings/program.h"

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

    std::string version;  // the title screen's version line

    // The form: the highlighted entry, its text as shown, and the line editor's cursor cell in it
    // (from 1; 0 when the editor is idle); every entry's value, blanks at the ends dropped.
    std::optional<FormEntryId> entry;
    std::string entry_text;
    int edit_position = 0;
    std::string typing_mode;  // "insert" or "overwrite"
    std::array<std::string, form_entries.size()> values;

    // The graph: its window, the legend ("f(x) = sin x"), the highest derivative drawn, and the
    // integral's report as the label row shows it, blanks run together.
    GraphWindow window;
    std::string legend;
    int derivatives = 0;
    std::string integral_report;
    std::string error_text;  // the function the translator rejected, as typed

    const std::string& value(FormEntryId id) const { return values[static_cast<std::size_t>(id)]; }

    bool operator==(const ScreenView&) const = default;
};

// The screen now: its rows from the display, the rest from the run's records (nothing but the rows
// when no run is given).
ScreenView view_of(const DisplayModel& model, const Program* program);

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
// An entry by its name on the form ("min x", "f(x)", "quit?").
std::string_view entry_name(FormEntryId entry);

// The canvas's name: what the picture shows.
std::string picture_name(const ScreenView& view);

// "x from 0 to 6.28, y from -1 to 1".
std::string window_reading(const ScreenView& view);

// The rows for the accessibility tree: the screen's own, except on the form, which is read as
// its entries, one a row, the highlighted one marked, then the typing mode.
PageText page_text(const ScreenView& view);

// Marks the highlighted entry in the form's rows of the accessibility tree.
inline constexpr std::string_view current_entry_mark = " (highlighted)";

}  // namespace velmarin
