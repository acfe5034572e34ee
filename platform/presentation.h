// When a screen that shows the display model has a picture due, the cursor's blink, and when a
// screen polled for keys may sleep: shared by the desktop window and the web page, which differ
// only in how they present a picture and how they sleep.
#pragma once

#include <cstdint>

#include "platform/display_model.h"

namespace velmarin {

// A PC's text cursor blinks with the display: 8 frames on, 8 frames off at 60 Hz.
inline constexpr double cursor_blink_phase_s = 8.0 / 60.0;
// With no cursor to blink, a sleeping read_key still returns now and then while nothing happens.
inline constexpr double idle_wake_s = 0.5;
// Empty answers of read_key in a row, with nothing drawn between, before it sleeps.
inline constexpr int empty_polls_before_idle = 2;
inline constexpr double default_refresh_s = 1.0 / 60.0;

// The picture is stale when the model's change count moved on since the last presented one.
class Presentation {
public:
    // The output must be shown again though the picture is the same (resized, exposed, reset).
    void must_present() { must_present_ = true; }
    void set_refresh_s(double refresh_s) { refresh_s_ = refresh_s; }
    double refresh_s() const { return refresh_s_; }

    // read_key found no key: false for the first few empty answers in a row with nothing drawn
    // between them (the program polls in a tight loop and they come back at once), true once the
    // screen should sleep.
    bool may_sleep(const DisplayModel& model);
    // A key was handed out, or the program waits for time: the polls start counting again.
    void poll_answered() { empty_polls_ = 0; }

    static bool cursor_blinks(const DisplayModel& model) {
        return model.mode() == 0 && model.cursor_visible();
    }
    // The cursor is shown at `now`, or none blinks.
    bool phase_on(const DisplayModel& model, double now_s) const;
    // What is shown differs from what should be.
    bool stale(const DisplayModel& model, double now_s) const;
    // Stale, and at least one display refresh since the last picture: drawing is never slowed
    // by presenting more often than the display can show.
    bool due(const DisplayModel& model, double now_s) const;
    // When there is something new to show: now (or at the next refresh) if the picture is stale,
    // else at the next turn of the cursor, else after idle_wake_s.
    double next_show_s(const DisplayModel& model, double now_s) const;
    // The picture of `now`'s phase was presented.
    void presented(const DisplayModel& model, double now_s);

private:
    std::uint64_t shown_changes_ = 0;
    std::uint64_t polled_changes_ = 0;
    bool must_present_ = true;
    bool shown_phase_on_ = true;
    double refresh_s_ = default_refresh_s;
    double last_present_s_ = -1.0;
    int empty_polls_ = 0;
};

}  // namespace velmarin
