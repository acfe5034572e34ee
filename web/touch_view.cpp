// The screen's view as a phone or tablet's page uses it: any-key waits and the row being edited.
#include "web/touch_view.h"

namespace velmarin {

TouchView touch_view(const ScreenView& view) {
    TouchView touch;
    touch.any_key = view.kind == ScreenKind::title || view.kind == ScreenKind::help ||
                    (view.kind == ScreenKind::graph && !view.integral_report.empty());
    if (view.kind != ScreenKind::form || !view.entry || view.edit_position <= 0) return touch;
    const FormEntry& entry = form_entry(*view.entry);
    touch.editing = true;
    touch.label = std::string(entry.name);
    if (entry.naming == EntryNaming::equals) touch.label += " =";
    touch.text = view.entry_text;
    touch.cursor = view.edit_position - 1;
    touch.insert = view.typing_mode == "insert";
    return touch;
}

}  // namespace velmarin
