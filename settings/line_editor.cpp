// The line editor: the cursor, insert and overwrite, deleting, and storing the finished text.
#include "settings/line_editor.h"

#include <cstddef>

#include "platform/number_text.h"
#include "settings/form_keys.h"
#include "settings/form_state.h"

namespace velmarin {
namespace {

enum class EditOutcome { go_on, end };

// The field the editor works in. The n entry starts 5 wide and widens to 10 with the first
// character typed in the editor, so that a step such as 0.0625 can be typed whole: from then on
// its text grows with every insert, up to 10 characters, and positions past the end of the text
// take a typed character at the end.
struct Field {
    int width = 0;
    bool widens = false;
};

// Applies one key to working_text and cursor_pos. The text keeps its length, except where a
// widened n entry grows; p is the cursor position counted from 1, inside the field when a key
// arrives, and on a widened entry possibly past the end of the text.
EditOutcome apply_edit_key(FormState& form, Field& field, std::string_view key, bool typed_in_editor) {
    std::string& text = form.working_text;
    const auto p = static_cast<std::size_t>(form.cursor_pos);
    const bool on_text = p <= text.size();
    if (is_code(key, keys::ctrl_v) || is_scan(key, keys::scan_ins)) {
        flip_typing_mode(form);
    } else if (is_scan(key, keys::scan_left)) {
        --form.cursor_pos;
    } else if (is_scan(key, keys::scan_right)) {
        ++form.cursor_pos;
    } else if (is_code(key, keys::esc) || is_scan(key, keys::scan_up) || is_scan(key, keys::scan_down)) {
        return EditOutcome::end;
    } else if (is_accepted_character(key)) {
        if (field.widens && typed_in_editor) field.width = wide_step_field_width;
        const bool grows = static_cast<int>(text.size()) < field.width;
        if (!on_text) {
            text.push_back(key[0]);
        } else if (form.settings.typing_mode == TypingMode::insert) {
            // The character at the end of the field is pushed out; at the end it is replaced.
            text.insert(p - 1, 1, key[0]);
            if (!grows) text.pop_back();
        } else {
            text[p - 1] = key[0];
        }
        ++form.cursor_pos;
    } else if (!on_text) {
        // The deleting keys find nothing past the end of a widened text.
    } else if (is_code(key, keys::ctrl_g) || is_scan(key, keys::scan_del)) {
        text.erase(p - 1, 1);
        text.push_back(' ');
    } else if (is_code(key, keys::ctrl_t)) {
        text.replace(p - 1, std::string::npos, text.size() - (p - 1), ' ');
    } else if (is_code(key, keys::backspace) && p > 1) {
        text.erase(p - 2, 1);
        text.push_back(' ');
        --form.cursor_pos;
    }
    return EditOutcome::go_on;
}

}  // namespace

void draw_field(FormState& form, int field_width) {
    ScreenServices& screen = form.screen;
    screen.move_cursor(form.row, form.column);
    if (form.cursor_pos < 1) form.cursor_pos = field_width;
    if (form.cursor_pos > field_width) form.cursor_pos = 1;
    const auto p = static_cast<std::size_t>(form.cursor_pos);
    const std::string_view text = form.working_text;
    set_colors(screen, highlight_colors);
    if (p > text.size()) {
        screen.print_text(text);  // past the end of a widened text no cursor cell shows
    } else {
        screen.print_text(text.substr(0, p - 1));
        set_colors(screen, cursor_colors);
        screen.print_text(text.substr(p - 1, 1));
        set_colors(screen, highlight_colors);
        screen.print_text(text.substr(p));
    }
    set_colors(screen, normal_colors);
    record_entry(form);
    form.record.edit_position = form.cursor_pos;
}

void store_field(FormState& form) {
    std::string text = form.working_text;
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);  // leading blanks stay
    Settings& s = form.settings;
    switch (form.current) {
        case FormEntryId::function:
            s.function_text = text;
            break;
        // a and b are kept in single precision: the nearest float to the value read.
        case FormEntryId::limit_a:
            s.limit_a = static_cast<float>(text_value(text));
            break;
        case FormEntryId::limit_b:
            s.limit_b = static_cast<float>(text_value(text));
            break;
        case FormEntryId::min_x:
            s.min_x = text_value(text);
            break;
        case FormEntryId::max_x:
            s.max_x = text_value(text);
            break;
        case FormEntryId::min_y:
            s.min_y = text_value(text);
            break;
        case FormEntryId::max_y:
            s.max_y = text_value(text);
            break;
        case FormEntryId::pixel_step:
            s.pixel_step = text_value(text);
            break;
        case FormEntryId::notation:
        case FormEntryId::calculus_mode:
        case FormEntryId::return_to_opening_menu:
        case FormEntryId::quit:
            break;  // toggles are never edited
    }
}

std::string edit_field(FormState& form, std::string_view first_key) {
    Field field{static_cast<int>(form.working_text.size()), form_entry(form.current).kind == EntryKind::step};
    // The key typed on the form is applied at the entry's own width.
    if (!first_key.empty()) apply_edit_key(form, field, first_key, false);
    for (;;) {
        draw_field(form, field.width);
        std::string key = wait_for_key(form.screen);
        if (apply_edit_key(form, field, key, true) == EditOutcome::end) {
            show_entry_normal(form);
            store_field(form);
            form.cursor_pos = 1;
            form.record.edit_position = 0;
            return key;
        }
    }
}

}  // namespace velmarin
