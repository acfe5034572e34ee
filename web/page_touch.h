// The page's side of TouchView: after each wait the page is told whether a tap on the picture is
// a key and which row is being edited; velmarinPage.showTouch (page.js) shows it.
#pragma once

#include "web/screen_text.h"
#include "web/touch_view.h"

namespace velmarin {

class PageTouch {
public:
    // The program waits for a key on this screen.
    void waiting(const ScreenView& view);
    // The program has ended: any key starts it again; after a slip, Start afresh is offered too.
    void ended(bool after_slip);

private:
    void show(const TouchView& view, bool afresh);

    TouchView shown_;
    bool afresh_ = false;
    bool sent_ = false;
};

// Whether the page is on a device whose main pointer is a finger: its line then names the
// on-screen keys, not key chords.
bool page_is_touch();

}  // namespace velmarin
