// The settings form: drawing, moving the highlight, toggles and the key loop.
#include "settings/settings_form.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/number_text.h"
#include "settings/form_keys.h"
#include "settings/line_editor.h"

namespace velmarin {
namespace {

constexpr std::string_view yes_text = "yes";
constexpr std::string_view no_text = "no ";  // as wide as "yes", so either covers the other
constexpr std::string_view aos_text = "aos";
constexpr std::string_view rpn_text = "rpn";
constexpr std::string_view derivative_text = "derivative";
constexpr std::string_view integral_text = "integral  ";  // as wide as "derivative"

std::string_view yes_no_text(bool yes) {
    return yes ? yes_text : no_text;
}
std::string_view notation_text(Notation n) {
    return n == Notation::aos ? aos_text : rpn_text;
}
std::string_view mode_text(CalculusMode m) {
    return m == CalculusMode::derivative ? derivative_text : integral_text;
}

// A text made exactly `width` characters long, cut or padded with blanks.
std::string fitted(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// The first 10 characters of a single-precision limit's text, as the form first shows a and b.
std::string limit_text(float limit) {
    return number_text(limit).substr(0, number_field_width);
}

// One text of the form: a label at its place, the entry's setting it shows as the form first
// shows it (or the typing mode, which no entry edits), and a text after that.
struct FormText {
    int row;
    int column;
    std::string_view label;
    std::optional<FormEntryId> shown = std::nullopt;
    std::string_view after = {};
    bool typing_mode = false;
};

// Every text of the form, in the order in which a later text overwrites an earlier one: the
// entries' labels, the key help on the right and what the graph's keys do on the left.
constexpr std::array<FormText, 35> form_texts{{
    {1, 1, "               Coordinate system is 2-dimensional rectangular"},
    {3, 1, "Curve"},
    {4, 1, " function: y = f(x) = ", FormEntryId::function},
    {5, 1, "Integration"},
    {6, 1, "    limits: a = ", FormEntryId::limit_a},
    {8, 1, "Limits: min x = ", FormEntryId::min_x},
    {9, 1, "        min y = ", FormEntryId::min_y},
    {10, 1, "There are 640 pixels across"},
    {11, 1, " the screen in EGA mode."},
    {12, 1, "Plot every nth pixel for n = ", FormEntryId::pixel_step},
    {23, 1, "Return to opening menu?  ", FormEntryId::return_to_opening_menu},
    {23, 45, "quit?  ", FormEntryId::quit},
    {5, 65, "", FormEntryId::notation, " logic"},
    {typing_mode_row, typing_mode_column, "", std::nullopt, " mode   ", true},
    {7, 65, "", FormEntryId::calculus_mode},
    {10, 55, "Use up and down cursor"},
    {11, 55, "keys to move between en-"},
    {12, 55, "tries.  Typing then pro-"},
    {13, 55, "duces new entry.  Use"},
    {14, 55, "left and right keys to"},
    {15, 55, "edit characters.  Then"},
    {16, 55, "typing overwrites or"},
    {17, 55, "inserts (^V toggles)."},
    {18, 55, "^G deletes character."},
    {19, 55, "^T deletes to end of line."},
    {20, 55, "<RETURN> toggles choices."},
    {21, 55, "<ESC> when done."},
    {6, 34, "b = ", FormEntryId::limit_b},
    {8, 30, "max x = ", FormEntryId::max_x},
    {9, 30, "max y = ", FormEntryId::max_y},
    {14, 1, "When you are in the DERIVATIVE mode..."},
    {15, 1, "After plotting function or derivative,"},
    {16, 1, "hit q to return to this menu; hit t to"},
    {17, 1, "see tangent lines for 1st derivative; hit"},
    {18, 1, "any other key to plot derivative(s)."},
}};

// Prints the setting as the form first shows it, and records that text.
void show_setting(ScreenServices& screen, const Settings& s, FormEntryId shown, FormRecord& record) {
    std::string& value = record.value(shown);
    const auto print = [&screen, &value](std::string_view text) {
        screen.print_text(text);
        value = text;
    };
    const auto print_number = [&screen, &value](double x) {
        screen.print_number(x);
        value = number_text(x);
    };
    switch (shown) {
        case FormEntryId::function:
            print(s.function_text);
            break;
        case FormEntryId::limit_a:
            print(limit_text(s.limit_a));
            break;
        case FormEntryId::limit_b:
            print(limit_text(s.limit_b));
            break;
        case FormEntryId::notation:
            print(notation_text(s.notation));
            break;
        case FormEntryId::calculus_mode:
            print(mode_text(s.calculus_mode));
            break;
        case FormEntryId::min_x:
            print_number(s.min_x);
            break;
        case FormEntryId::max_x:
            print_number(s.max_x);
            break;
        case FormEntryId::min_y:
            print_number(s.min_y);
            break;
        case FormEntryId::max_y:
            print_number(s.max_y);
            break;
        case FormEntryId::pixel_step:
            print_number(s.pixel_step);
            break;
        case FormEntryId::return_to_opening_menu:
            print(yes_no_text(s.return_to_opening_menu));
            break;
        case FormEntryId::quit:
            print(yes_no_text(s.quit_requested));
            break;
    }
}

void draw_form_texts(ScreenServices& screen, const Settings& s, FormRecord& record) {
    for (const FormText& text : form_texts) {
        screen.move_cursor(text.row, text.column);
        if (!text.label.empty()) screen.print_text(text.label);
        if (text.shown) show_setting(screen, s, *text.shown, record);
        if (text.typing_mode) screen.print_text(s.typing_mode == TypingMode::insert ? "insert" : "overwrite");
        if (!text.after.empty()) screen.print_text(text.after);
    }
}

// Down moves to the next entry, after the twelfth the first; Up the other way.
FormEntryId neighbour(FormEntryId entry, int step) {
    constexpr int count = static_cast<int>(form_entries.size());
    const int index = (static_cast<int>(entry) + step + count) % count;
    return form_entries[static_cast<std::size_t>(index)].id;
}

void move_highlight(FormState& form, int step) {
    show_entry_normal(form);
    form.current = neighbour(form.current, step);
    prepare_entry(form);
    show_entry_highlighted(form);
}

enum class FormKeyOutcome { stay, leave };

// One key of the key loop, tested against the entry current at that moment. A key that ends the
// line editor comes back here at once, as if it had just been read.
FormKeyOutcome dispatch_form_key(FormState& form, std::string key) {
    for (;;) {
        if (is_scan(key, keys::scan_down)) {
            move_highlight(form, +1);
        } else if (is_scan(key, keys::scan_up)) {
            move_highlight(form, -1);
        } else if (is_code(key, keys::ctrl_v) || is_scan(key, keys::scan_ins)) {
            flip_typing_mode(form);
        } else if (is_code(key, keys::enter)) {
            toggle_entry(form);
        } else if (is_editable(form_entry(form.current).kind) &&
                   (is_scan(key, keys::scan_left) || is_scan(key, keys::scan_right))) {
            form.cursor_pos = 1;
            key = edit_field(form, "");
            continue;
        } else if (is_editable(form_entry(form.current).kind) && is_accepted_character(key)) {
            // Typing on an entry replaces its whole value.
            form.working_text.assign(form.working_text.size(), ' ');
            key = edit_field(form, key);
            continue;
        } else if (is_code(key, keys::esc)) {
            return FormKeyOutcome::leave;
        }
        return FormKeyOutcome::stay;
    }
}

}  // namespace

std::string number_field_text(double x) {
    std::string t = number_text(x);
    const std::size_t length = t.size();
    const std::size_t e = t.find('E');
    if (length > static_cast<std::size_t>(number_field_width) && e != std::string::npos) {
        // The exponent part stays whole; the mantissa gives up the digits that do not fit.
        const std::size_t exponent_length = length - e;
        t = t.substr(0, static_cast<std::size_t>(number_field_width) - exponent_length) + t.substr(e);
    }
    return fitted(std::move(t), number_field_width);
}

void prepare_entry(FormState& form) {
    const FormEntry& entry = form_entry(form.current);
    const Settings& s = form.settings;
    form.row = entry.row;
    form.column = entry.column;
    switch (entry.id) {
        case FormEntryId::function:
            form.working_text = fitted(s.function_text, function_text_width);
            break;
        case FormEntryId::limit_a:
            form.working_text = number_field_text(s.limit_a);
            break;
        case FormEntryId::limit_b:
            form.working_text = number_field_text(s.limit_b);
            break;
        case FormEntryId::notation:
            form.working_text = notation_text(s.notation);
            break;
        case FormEntryId::calculus_mode:
            form.working_text = mode_text(s.calculus_mode);
            break;
        case FormEntryId::min_x:
            form.working_text = number_field_text(s.min_x);
            break;
        case FormEntryId::max_x:
            form.working_text = number_field_text(s.max_x);
            break;
        case FormEntryId::min_y:
            form.working_text = number_field_text(s.min_y);
            break;
        case FormEntryId::max_y:
            form.working_text = number_field_text(s.max_y);
            break;
        case FormEntryId::pixel_step:
            form.working_text = fitted(number_text(s.pixel_step), step_field_width);
            break;
        case FormEntryId::return_to_opening_menu:
            form.working_text = yes_no_text(s.return_to_opening_menu);
            break;
        case FormEntryId::quit:
            form.working_text = yes_no_text(s.quit_requested);
            break;
    }
}

void show_entry_highlighted(FormState& form) {
    ScreenServices& screen = form.screen;
    if (form_entry(form.current).kind == EntryKind::number) {
        // A number's first text may have been longer than its working text.
        screen.move_cursor(form.row, form.column);
        set_colors(screen, normal_colors);
        screen.print_text(std::string(static_cast<std::size_t>(number_field_width), ' '));
    }
    screen.move_cursor(form.row, form.column);
    set_colors(screen, highlight_colors);
    screen.print_text(form.working_text);
    set_colors(screen, normal_colors);
    record_entry(form);
}

void toggle_entry(FormState& form) {
    Settings& s = form.settings;
    std::string& text = form.working_text;
    switch (form.current) {
        case FormEntryId::return_to_opening_menu:
        case FormEntryId::quit: {
            text = text == yes_text ? no_text : yes_text;
            const bool yes = text == yes_text;
            if (form.current == FormEntryId::quit) {
                s.quit_requested = yes;
            } else {
                s.return_to_opening_menu = yes;
            }
            break;
        }
        case FormEntryId::notation:
            text = text == aos_text ? rpn_text : aos_text;
            s.notation = text == aos_text ? Notation::aos : Notation::rpn;
            break;
        case FormEntryId::calculus_mode:
            text = text == integral_text ? derivative_text : integral_text;
            s.calculus_mode = text == integral_text ? CalculusMode::integral : CalculusMode::derivative;
            break;
        default:
            return;  // Enter does nothing on an editable entry
    }
    show_entry_highlighted(form);  // a toggle is no number entry: no clearing first
}

void draw_settings_form(ScreenServices& screen, Settings& settings, FormEntryId entry, ScreenRecord& record) {
    screen.clear_screen();
    record.screen = ShownScreen::form;
    record.form.edit_position = 0;
    record.form.typing_mode = settings.typing_mode;
    draw_form_texts(screen, settings, record.form);
    FormState form{screen, settings, record.form, entry, {}, 1, 1, 1};  // the cursor starts at position 1
    prepare_entry(form);
    show_entry_highlighted(form);
    while (dispatch_form_key(form, wait_for_key(screen)) == FormKeyOutcome::stay) {
    }
}

}  // namespace velmarin
