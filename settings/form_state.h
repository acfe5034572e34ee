// What the settings form and its line editor share while the form is open: the current entry
// and its text, the form's colours, and the two screen steps both take.
#pragma once

#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/pc_colors.h"
#include "platform/screen_services.h"
#include "settings/form_entries.h"
#include "settings/screen_record.h"

namespace velmarin {

struct TextColors {
    int fg;
    int bg;
};
inline constexpr TextColors normal_colors{pc_color::light_cyan, pc_color::red};  // the whole form
inline constexpr TextColors highlight_colors{pc_color::yellow, pc_color::blue};  // the current entry
inline constexpr TextColors cursor_colors{pc_color::yellow, pc_color::green};    // the editor's cursor cell

// Where the form shows the typing mode.
inline constexpr int typing_mode_row = 6;
inline constexpr int typing_mode_column = 65;

struct FormState {
    ScreenServices& screen;
    Settings& settings;
    FormRecord& record;  // what the form shows, kept as it is drawn
    FormEntryId current = FormEntryId::function;
    std::string working_text;  // the current entry's text as shown and edited
    int row = 1;
    int column = 1;
    int cursor_pos = 1;  // the editor's cursor, counted from 1; 1 whenever the editor is idle
};

void set_colors(ScreenServices& screen, TextColors colors);

// The current entry's text as the form shows it now, into the record.
void record_entry(FormState& form);

// working_text at the entry's place, in the normal colours.
void show_entry_normal(FormState& form);

// ^V or Ins, on the form or in the editor: flips the typing mode and shows it.
void flip_typing_mode(FormState& form);

}  // namespace velmarin
