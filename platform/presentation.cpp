// The presentation rules shared by the screens that show the display model.
#include "platform/presentation.h"

#include <algorithm>
#include <cmath>

namespace velmarin {

bool Presentation::may_sleep(const DisplayModel& model) {
    // Anything drawn since the last poll restarts the count, so with two empty polls allowed, the
    // third in a row without drawing is the first to return true.
    if (model.changes() != polled_changes_) {
        polled_changes_ = model.changes();
        empty_polls_ = 0;
    }
    if (empty_polls_ < empty_polls_before_idle) {
        ++empty_polls_;
        return false;
    }
    return true;
}

bool Presentation::phase_on(const DisplayModel& model, double now_s) const {
    // Even phases counted from time zero show the cursor: 0.1 s is in phase 0, on, and 0.2 s in
    // phase 1, off.
    return !cursor_blinks(model) || static_cast<long long>(std::floor(now_s / cursor_blink_phase_s)) % 2 == 0;
}

bool Presentation::stale(const DisplayModel& model, double now_s) const {
    return model.changes() != shown_changes_ || must_present_ || phase_on(model, now_s) != shown_phase_on_;
}

bool Presentation::due(const DisplayModel& model, double now_s) const {
    if (!stale(model, now_s)) return false;
    // A negative time means nothing was presented yet, so the first picture doesn't wait for a
    // refresh.
    return last_present_s_ < 0.0 || now_s - last_present_s_ >= refresh_s_;
}

double Presentation::next_show_s(const DisplayModel& model, double now_s) const {
    if (stale(model, now_s)) return std::max(now_s, last_present_s_ + refresh_s_);
    if (cursor_blinks(model)) return (std::floor(now_s / cursor_blink_phase_s) + 1.0) * cursor_blink_phase_s;
    return now_s + idle_wake_s;
}

void Presentation::presented(const DisplayModel& model, double now_s) {
    // now_s must be the time the picture was drawn for; a later one could record a phase never
    // shown and hide a due blink.
    shown_phase_on_ = phase_on(model, now_s);
    shown_changes_ = model.changes();
    must_present_ = false;
    last_present_s_ = now_s;
}

}  // namespace velmarin
