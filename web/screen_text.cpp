// Reading the display model's text cells and colours: which screen is shown and what it says,
// without looking at a pixel.
#include "web/screen_text.h"

#include <array>
#include <cstddef>

#include "graph/graph_rows.h"
#include "platform/number_text.h"
#include "settings/form_state.h"

namespace velmarin {
namespace {

constexpr int form_title_row = 1;
constexpr int form_exit_row = 23;
constexpr int title_prompt_row = 19;
constexpr int help_prompt_row = 22;
constexpr std::string_view prompt = "Hit any key to continue";
constexpr std::string_view form_title = "Coordinate system is 2-dimensional rectangular";
constexpr std::string_view legend_start = "f(x) = ";
constexpr std::string_view error_start = "error in function";
constexpr std::string_view integral_start = "Integral from";

// Where the graph's labels put the window limits ("###.####", 8 characters).
struct LabelCell {
    int row;
    int column;
};
constexpr LabelCell min_x_label{13, 2};
constexpr LabelCell max_x_label{13, 70};
constexpr LabelCell max_y_label{2, 42};
constexpr LabelCell min_y_label{22, 42};
constexpr std::size_t label_width = 8;

// The derivative labels of row 24, highest order first: each order's label at its column.
struct DerivativeLabel {
    int order;
    int column;
    std::string_view text;
};
constexpr std::array<DerivativeLabel, 4> derivative_labels{{
    {4, 60, "4th derivative"},
    {3, 40, "3rd derivative"},
    {2, 20, "2nd derivative"},
    {1, 5, "derivative"},
}};

std::string trimmed_right(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

std::string_view at_column(const std::string& row, int column) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    return at < row.size() ? std::string_view(row).substr(at) : std::string_view{};
}

bool is_highlighted(const TextCell& cell) {
    return (cell.fg == highlight_colors.fg && cell.bg == highlight_colors.bg) ||
           (cell.fg == cursor_colors.fg && cell.bg == cursor_colors.bg);
}

// The current entry: the one whose first cell carries the highlight or the editor's cursor.
void read_form(const DisplayModel& model, ScreenView& view) {
    for (const FormEntry& e : form_entries) {
        if (!is_highlighted(model.cell(e.row, e.column))) continue;
        view.entry = e.id;
        for (int c = e.column; c <= text_columns && is_highlighted(model.cell(e.row, c)); ++c) {
            const TextCell& cell = model.cell(e.row, c);
            view.entry_text += cell.ch;
            if (cell.bg == cursor_colors.bg) view.edit_position = c - e.column + 1;
        }
        break;
    }
    const std::string mode = plain_text(at_column(view.rows[typing_mode_row - 1], typing_mode_column));
    view.typing_mode = mode.substr(0, mode.find(' '));
}

void read_graph(ScreenView& view) {
    const std::string& labels = view.rows[label_row - 1];
    if (labels.starts_with(integral_start)) {
        view.integral_report = plain_text(labels);
        return;
    }
    for (const DerivativeLabel& label : derivative_labels) {
        if (at_column(labels, label.column).starts_with(label.text)) {
            view.derivatives = label.order;
            return;
        }
    }
}

std::string label_number(const ScreenView& view, LabelCell at) {
    return plain_text(at_column(view.rows[at.row - 1], at.column).substr(0, label_width));
}

constexpr std::array<std::string_view, 5> orders_drawn{
    "", ", first derivative drawn", ", first and second derivative drawn",
    ", first, second and third derivative drawn", ", first to fourth derivative drawn"};

}  // namespace

std::string plain_text(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string ordinal(int order) {
    constexpr std::array<std::string_view, 5> names{"", "1st", "2nd", "3rd", "4th"};
    return order >= 1 && order <= 4 ? std::string(names[static_cast<std::size_t>(order)]) : std::string{};
}

std::string spoken_number(double x) {
    return plain_text(number_text(x));
}

ScreenView view_of(const DisplayModel& model) {
    ScreenView view;
    bool blank = true;
    for (int row = 1; row <= text_rows; ++row) {
        view.rows[row - 1] = trimmed_right(model.text_row(row));
        if (!view.rows[row - 1].empty()) blank = false;
    }
    const auto row = [&view](int r) -> const std::string& { return view.rows[r - 1]; };
    if (model.mode() == graphics_mode) {
        for (const std::string& text : view.rows) {
            if (text.starts_with(error_start)) {
                view.kind = ScreenKind::function_error;
                view.error_text = plain_text(std::string_view(text).substr(error_start.size()));
                return view;
            }
        }
        if (row(legend_row).starts_with(legend_start)) {
            view.kind = ScreenKind::graph;
            view.legend = plain_text(row(legend_row));
            read_graph(view);
        } else {
            view.kind = ScreenKind::drawing;
        }
        return view;
    }
    if (blank) {
        view.kind = ScreenKind::blank;
    } else if (row(form_title_row).find(form_title) != std::string::npos &&
               row(form_exit_row).starts_with("Return")) {
        view.kind = ScreenKind::form;
        read_form(model, view);
    } else if (row(title_prompt_row).starts_with(prompt)) {
        view.kind = ScreenKind::title;
    } else if (row(help_prompt_row).starts_with(prompt)) {
        view.kind = ScreenKind::help;
    }
    return view;
}

std::string_view entry_name(FormEntryId entry) {
    switch (entry) {
        case FormEntryId::function:
            return "f(x)";
        case FormEntryId::limit_a:
            return "a";
        case FormEntryId::limit_b:
            return "b";
        case FormEntryId::min_x:
            return "min x";
        case FormEntryId::max_x:
            return "max x";
        case FormEntryId::min_y:
            return "min y";
        case FormEntryId::max_y:
            return "max y";
        case FormEntryId::pixel_step:
            return "n";
        default:
            return "the entry";
    }
}

std::string entry_reading(FormEntryId entry, std::string_view text) {
    const std::string value = plain_text(text);
    switch (entry) {
        case FormEntryId::notation:
            return value + " logic";
        case FormEntryId::calculus_mode:
            return value + " mode";
        case FormEntryId::return_to_opening_menu:
            return "Return to opening menu? " + value;
        case FormEntryId::quit:
            return "quit? " + value;
        default:
            return std::string(entry_name(entry)) + (value.empty() ? " is blank" : " = " + value);
    }
}

std::string window_reading(const ScreenView& view, const Settings* settings) {
    if (settings != nullptr) {
        return "x from " + spoken_number(settings->min_x) + " to " + spoken_number(settings->max_x) +
               ", y from " + spoken_number(settings->min_y) + " to " + spoken_number(settings->max_y);
    }
    return "x from " + label_number(view, min_x_label) + " to " + label_number(view, max_x_label) +
           ", y from " + label_number(view, min_y_label) + " to " + label_number(view, max_y_label);
}

std::string picture_name(const ScreenView& view, const Settings* settings) {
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
            std::string name = "Graph of " + view.legend + ", " + window_reading(view, settings);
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

PageText page_text(const ScreenView& view, const Settings* settings) {
    return {view.rows, picture_name(view, settings)};
}

}  // namespace velmarin
