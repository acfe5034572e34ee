// The screen read for screen readers: its rows from the display model, and which screen it is
// and what it holds from the records the program keeps as it draws.
#include "web/screen_text.h"

#include <array>
#include <cstddef>

#include "graph/graph_record.h"
#include "graph/graph_rows.h"
#include "platform/number_text.h"

namespace velmarin {
namespace {

// "ab  " has its last non-blank at 1 and is cut from 2. With no non-blank the search gives npos
// and the whole text is erased.
std::string trimmed_right(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// Indexed by ScreenView::derivatives, where 0 means no derivative is drawn and adds nothing to the
// name. A higher highest_derivative would need a phrase here for each new order.
constexpr std::array<std::string_view, 5> orders_drawn{
    "", ", first derivative drawn", ", first and second derivative drawn",
    ", first, second and third derivative drawn", ", first to fourth derivative drawn"};

// The values go through plain_text, but entry_text is taken as the form gives it: edit_position
// counts cells in that text, and dropping blanks would move the cursor off its character.
void read_form(const FormRecord& form, ScreenView& view) {
    for (std::size_t k = 0; k < form.values.size(); ++k) view.values[k] = plain_text(form.values[k]);
    view.entry = form.current;
    view.entry_text = form.value(form.current);
    view.edit_position = form.edit_position;
    view.typing_mode = form.typing_mode == TypingMode::insert ? "insert" : "overwrite";
}

void read_graph(const GraphRecord& graph, ScreenView& view) {
    view.window = graph.window;
    view.legend = plain_text(graph.legend);
    if (graph.integral.shown) view.integral_report = plain_text(graph.integral.report);
    // Runs from the highest order down and stops at the first curve shown, so curves 1 and 2 give
    // 2. With none shown, derivatives keeps its default 0.
    for (int order = highest_derivative; order >= 1; --order) {
        if (graph.curves[static_cast<std::size_t>(order)].shown) {
            view.derivatives = order;
            break;
        }
    }
}

}  // namespace

std::string plain_text(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // Skips a blank at the start or after another blank, so "  a   b " becomes "a b" once the
        // last blank is popped below. Only the space character counts as a blank.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string ordinal(int order) {
    // Order 0, the function itself, has no ordinal and gives "". The check also keeps the index
    // below inside derivative_names.
    if (order < 1 || order > highest_derivative) return {};
    const std::string_view name = derivative_names[static_cast<std::size_t>(order)];
    // The name up to its first blank; a name without one would be returned whole.
    return std::string(name.substr(0, name.find(' ')));
}

std::string spoken_number(double x) {
    return plain_text(number_text(x));
}

ScreenView view_of(const DisplayModel& model, const Program* program) {
    ScreenView view;
    bool blank = true;
    // The model numbers its rows from 1, the view's array from 0.
    for (int row = 1; row <= text_rows; ++row) {
        view.rows[row - 1] = trimmed_right(model.text_row(row));
        if (!view.rows[row - 1].empty()) blank = false;
    }
    // Without a program, text on the screen leaves the kind at other, since only the program's
    // records can tell which screen it is.
    if (program == nullptr) {
        if (blank) view.kind = ScreenKind::blank;
        return view;
    }
    const ScreenRecord& shown = program->shown;
    switch (shown.screen) {
        case ShownScreen::none:
        case ShownScreen::cleared:
            view.kind = ScreenKind::blank;
            break;
        case ShownScreen::title:
            view.kind = ScreenKind::title;
            view.version = plain_text(shown.version);
            break;
        case ShownScreen::help:
            view.kind = ScreenKind::help;
            break;
        case ShownScreen::form:
            view.kind = ScreenKind::form;
            read_form(shown.form, view);
            break;
        case ShownScreen::graph:
            // The graph screen counts as drawing until its record is shown. Until then window,
            // legend and derivatives keep their defaults, so they are to be read only for the
            // graph kind.
            view.kind = program->record.shown ? ScreenKind::graph : ScreenKind::drawing;
            if (program->record.shown) read_graph(program->record, view);
            break;
        case ShownScreen::function_error:
            view.kind = ScreenKind::function_error;
            view.error_text = plain_text(shown.error_text);
            break;
    }
    return view;
}

std::string_view entry_name(FormEntryId entry) {
    return form_entry(entry).name;
}

// The entry's naming sets the order of name and value. Only an equals entry has words for an empty
// value: b with " 1" reads "b = 1", and with blanks alone "b is blank".
std::string entry_reading(FormEntryId entry, std::string_view text) {
    const std::string value = plain_text(text);
    const std::string name(entry_name(entry));
    switch (form_entry(entry).naming) {
        case EntryNaming::after:
            return value + " " + name;
        case EntryNaming::asks:
            return name + " " + value;
        case EntryNaming::equals:
            break;
    }
    return name + (value.empty() ? " is blank" : " = " + value);
}

std::string window_reading(const ScreenView& view) {
    const GraphWindow& w = view.window;
    return "x from " + spoken_number(w.min_x) + " to " + spoken_number(w.max_x) + ", y from " +
           spoken_number(w.min_y) + " to " + spoken_number(w.max_y);
}

std::string picture_name(const ScreenView& view) {
    switch (view.kind) {
        case ScreenKind::blank:
            return "A blank screen";
        case ScreenKind::title:
            return "The VELMARIN title screen";
        case ScreenKind::help:
            return "The VELMARIN help page on entering functions";
        case ScreenKind::form:
            // Not the current entry: a screen reader says the focused picture's name again each
            // time it changes, and the live region says the entry already.
            return "The VELMARIN settings form";
        case ScreenKind::drawing:
            return "The graph being drawn";
        case ScreenKind::graph: {
            std::string name = "Graph of " + view.legend + ", " + window_reading(view);
            // A report takes the place of the derivative phrase: with derivatives at 2 and a
            // report, only the shaded integral is named.
            if (!view.integral_report.empty()) return name + ", the integral shaded: " + view.integral_report;
            return name + std::string(orders_drawn[static_cast<std::size_t>(view.derivatives)]);
        }
        case ScreenKind::function_error:
            return "The graph screen: error in function " + view.error_text;
        case ScreenKind::other:
            break;
    }
    return "The VELMARIN screen";
}

PageText page_text(const ScreenView& view) {
    if (view.kind != ScreenKind::form) return {view.rows, picture_name(view)};
    PageText text{{}, picture_name(view)};
    // Counts the rows filled so far. The entries and the typing mode line must together fit in
    // text_rows, as nothing here checks the index.
    std::size_t row = 0;
    for (const FormEntry& e : form_entries) {
        const bool current = view.entry == e.id;
        // The highlighted entry is read from entry_text, the others from values. Both pass through
        // plain_text in entry_reading, so the cursor's blanks are not read out.
        text.rows[row++] = entry_reading(e.id, current ? view.entry_text : view.value(e.id)) +
                           std::string(current ? current_entry_mark : "");
    }
    // After the loop row stands just past the last entry, so the mode follows directly and the
    // rows below it stay empty.
    text.rows[row] = view.typing_mode + " mode";
    return text;
}

}  // namespace velmarin
