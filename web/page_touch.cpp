// Hands the page what a phone or tablet shows besides the picture (TouchView), when it changes.
#include "web/page_touch.h"

#include <emscripten/emscripten.h>

namespace velmarin {
namespace {

// clang-format off
EM_JS(void, touch_show, (int any_key, int editing, const char* label, const char* text, int cursor, int insert,
                         int afresh), {
    velmarinPage.showTouch({ anyKey: !!any_key, editing: !!editing, label: UTF8ToString(label),
                             text: UTF8ToString(text), cursor: cursor, insert: !!insert, afresh: !!afresh });
});
// A plain 1 or 0 crosses from the page, so page_is_touch can turn it into a bool.
EM_JS(int, touch_device, (), { return velmarinPage.touch ? 1 : 0; });
// clang-format on

}  // namespace

void PageTouch::waiting(const ScreenView& view) {
    show(touch_view(view), false);
}

// Starts from a default view with only any_key set, so a row that was being edited at the last
// wait goes from the page too.
void PageTouch::ended(bool after_slip) {
    TouchView view;
    view.any_key = true;
    show(view, after_slip);
}

void PageTouch::show(const TouchView& view, bool afresh) {
    // Without sent_, a first view equal to the default shown_ (no any-key wait, no editing, no
    // afresh) would count as unchanged and never reach the page.
    if (sent_ && view == shown_ && afresh == afresh_) return;
    sent_ = true;
    shown_ = view;
    afresh_ = afresh;
    touch_show(view.any_key ? 1 : 0, view.editing ? 1 : 0, view.label.c_str(), view.text.c_str(), view.cursor,
               view.insert ? 1 : 0, afresh ? 1 : 0);
}

bool page_is_touch() {
    return touch_device() != 0;
}

}  // namespace velmarin
