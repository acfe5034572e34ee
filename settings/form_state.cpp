// The screen steps that the settings form and its line editor share.
#include "settings/form_state.h"

namespace velmarin {

void set_colors(ScreenServices& screen, TextColors colors) {
    screen.set_text_color(colors.fg, colors.bg);
}

void record_entry(FormState& form) {
    form.record.current = form.current;
    form.record.value(form.current) = form.working_text;
}

// Must run before current, row and column change: move_highlight calls it first, while they still
// describe the entry being left.
void show_entry_normal(FormState& form) {
    form.screen.move_cursor(form.row, form.column);
    set_colors(form.screen, normal_colors);
    form.screen.print_text(form.working_text);
    record_entry(form);
}

void flip_typing_mode(FormState& form) {
    // A reference, so the flip lands in the settings, where the editor reads the mode for the next
    // typed character.
    TypingMode& mode = form.settings.typing_mode;
    mode = mode == TypingMode::insert ? TypingMode::overwrite : TypingMode::insert;
    form.screen.move_cursor(typing_mode_row, typing_mode_column);
    // Both texts are 14 characters long, so the insert text's three trailing blanks cover the end
    // of the longer wording.
    form.screen.print_text(mode == TypingMode::overwrite ? "overwrite mode" : "insert mode   ");
    form.record.typing_mode = mode;
}

}  // namespace velmarin
