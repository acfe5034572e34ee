// The key queue of the interactive screens: typed-ahead keys in order, dropped on a new screen,
// and held keys ignored until they come up.
#include "platform/key_queue.h"

#include <algorithm>
#include <utility>

#include "platform/key_script.h"

namespace velmarin {

KeyQueue::HeldKey* KeyQueue::find_held(std::string_view physical) {
    const auto held =
        std::find_if(held_.begin(), held_.end(), [&](const HeldKey& h) { return h.physical == physical; });
    return held == held_.end() ? nullptr : &*held;
}

bool KeyQueue::push(std::string key, std::string_view physical, bool is_repeat) {
    if (keys_.size() >= typeahead_max_keys) return false;
    if (!physical.empty()) {
        HeldKey* const held = find_held(physical);
        if (held == nullptr) {
            // A repeat whose press came before this queue saw anything was held across a change.
            if (is_repeat) return false;
            held_.push_back({std::string(physical), false});
        } else if (held->held_across) {
            if (is_repeat) return false;
            held->held_across = false;  // pressed anew, its release missed: it counts again
        }
    }
    keys_.push_back(std::move(key));
    return true;
}

void KeyQueue::release(std::string_view physical) {
    std::erase_if(held_, [&](const HeldKey& h) { return h.physical == physical; });
}

void KeyQueue::drop_typeahead() {
    keys_.clear();
    for (HeldKey& held : held_) held.held_across = true;
}

void KeyQueue::play(std::string script) {
    if (!playing()) {
        lesson_ = std::move(script);
    } else {
        lesson_.erase(0, lesson_at_);
        lesson_ += script;
    }
    lesson_at_ = 0;
}

void KeyQueue::stop_playing() {
    std::string().swap(lesson_);
    lesson_at_ = 0;
}

std::string KeyQueue::pop() {
    if (playing()) {
        ScriptKey key = key_at(lesson_, lesson_at_);
        lesson_at_ = key.next;
        if (!playing()) stop_playing();  // the lesson's text is let go once played
        return std::move(key.key);
    }
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

}  // namespace velmarin
