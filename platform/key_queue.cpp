// The key queue of the interactive screens: typed-ahead keys in order, dropped on a new screen,
// and held keys ignored until they come up.
#include "platform/key_queue.h"

#include <algorithm>
#include <utility>

namespace velmarin {

KeyQueue::HeldKey* KeyQueue::find_held(std::string_view physical) {
    const auto held =
        std::find_if(held_.begin(), held_.end(), [&](const HeldKey& h) { return h.physical == physical; });
    return held == held_.end() ? nullptr : &*held;
}

bool KeyQueue::push(std::string key, std::string_view physical, bool is_repeat) {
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

void KeyQueue::play(std::vector<std::string> keys) {
    lesson_.insert(lesson_.end(), std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
}

std::string KeyQueue::pop() {
    std::deque<std::string>& from = lesson_.empty() ? keys_ : lesson_;
    if (from.empty()) return {};
    std::string key = std::move(from.front());
    from.pop_front();
    return key;
}

}  // namespace velmarin
