// The settings form: the one text screen on which the student sets up a graph, its drawing,
// its highlight and toggles, and the key loop that hands editable entries to the line editor.
#pragma once

#include <string>

#include "core/settings.h"
#include "platform/screen_services.h"
#include "settings/form_state.h"
#include "settings/screen_record.h"

namespace velmarin {

// Clears the screen in the normal colours, draws the whole form with `entry` highlighted and runs
// the key loop, keeping `record` to what the form shows; returns when the student presses Esc.
void draw_settings_form(ScreenServices& screen, Settings& settings, FormEntryId entry, ScreenRecord& record);

// The 10-character text of a number entry: number_text cut or padded to 10, a long text with an
// exponent losing mantissa digits rather than its exponent.
std::string number_field_text(double x);

// Builds working_text, row and column of the current entry from the settings.
void prepare_entry(FormState& form);
void show_entry_highlighted(FormState& form);
// Enter on the current entry: flips a toggle and stores it; nothing on an editable entry.
void toggle_entry(FormState& form);

}  // namespace velmarin
