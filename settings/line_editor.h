// The line editor: edits the settings form's current entry in place, in insert or overwrite
// mode, and stores the finished text into the settings.
#pragma once

#include <string>
#include <string_view>

#include "settings/form_state.h"

namespace velmarin {

// Runs the editor on the form's current entry and returns the key that ended it (Esc, up or
// down). first_key is empty when Left or Right started it, or the accepted character typed on
// the form, which is applied before the first drawing.
std::string edit_field(FormState& form, std::string_view first_key);

// Shows working_text at the entry's place with the cursor cell, first bringing a cursor that
// stepped off either end back into the field of field_width characters.
void draw_field(FormState& form, int field_width);

// Stores working_text, without its trailing blanks, into the setting of the current entry.
void store_field(FormState& form);

}  // namespace velmarin
