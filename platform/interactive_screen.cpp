// The rules the window and the page share: when a polling program may sleep, when the picture is
// presented, the wait that keeps showing it, and the keys dropped at a new screen.
#include "platform/interactive_screen.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velmarin {

void InteractiveScreen::set_mode(int mode) {
    ModelScreen::set_mode(mode);
    if (mode == reset_mode) {
        take_events();  // what has been typed so far, and which keys are down
        keys_.drop_typeahead();
    }
}

std::string InteractiveScreen::read_key() {
    // The program asks for a key past the lesson: its last key has done its work.
    if (in_lesson_ && !keys_.playing()) in_lesson_ = hurried_ = false;
    take_events_or_end();
    show_if_due();
    if (keys_.empty()) {
        // The program polls in a tight loop while it waits for a key: the first empty answers
        // come at once, and only a run of them with nothing drawn between lets the screen sleep.
        if (!presentation_.may_sleep(model_)) return {};
        show_if_stale();
        waiting_for_key();
        sleep_for_key();
        take_events_or_end();
        if (keys_.empty()) return {};
    }
    presentation_.poll_answered();
    busy();
    return keys_.pop();
}

void InteractiveScreen::wait_seconds(double seconds) {
    presentation_.poll_answered();
    busy();
    const double deadline = now_s() + (seconds > 0.0 ? seconds : 0.0);  // NaN waits not at all
    for (;;) {
        take_events_or_end();
        if (hurried_) return;  // a skip may come in the middle of a wait
        show_if_due();
        const double now = now_s();
        if (now >= deadline) return;
        sleep_until(std::min(deadline, presentation_.next_show_s(model_, now)), false);
    }
}

void InteractiveScreen::play_lesson(std::string script) {
    keys_.play(std::move(script));
    in_lesson_ = in_lesson_ || keys_.playing();
}

bool InteractiveScreen::skip_lesson() {
    hurried_ = in_lesson_;
    return hurried_;
}

bool InteractiveScreen::stop_lesson_here() {
    if (!in_lesson_) return false;
    keys_.stop_playing();
    hurried_ = true;  // until the program asks for the next key, as after the lesson's last
    return true;
}

void InteractiveScreen::play_at_once(std::string script) {
    play_lesson(std::move(script));
    skip_lesson();
}

void InteractiveScreen::stop_lesson() {
    keys_.stop_playing();
    in_lesson_ = hurried_ = false;
}

void InteractiveScreen::sleep_for_key() {
    const double now = now_s();
    if (Presentation::cursor_blinks(model_) || presentation_.stale(model_, now)) {
        sleep_until(presentation_.next_show_s(model_, now), true);
    } else {
        sleep_until(std::numeric_limits<double>::infinity(), true);
    }
}

void InteractiveScreen::show_if_due() {
    if (presentation_.due(model_, now_s())) present();
}

void InteractiveScreen::show_if_stale() {
    if (presentation_.stale(model_, now_s())) present();
}

void InteractiveScreen::present() {
    const double now = now_s();
    present_picture(presentation_.phase_on(model_, now));
    presentation_.presented(model_, now);
}

void InteractiveScreen::take_events_or_end() {
    take_events();
    if (closed()) throw ScreenGone{ScreenGone::Reason::window_closed};
}

}  // namespace velmarin
