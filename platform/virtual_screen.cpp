// The virtual screen: scripted keys handed out in order, and a clock that only counts.
#include "platform/virtual_screen.h"

#include <utility>

namespace velmarin {

VirtualScreen::VirtualScreen(const std::vector<std::string>& keys) : keys_(keys.begin(), keys.end()) {}

void VirtualScreen::push_key(std::string key) {
    keys_.push_back(std::move(key));
}

std::string VirtualScreen::read_key() {
    if (keys_.empty()) throw ScreenGone{ScreenGone::Reason::script_used_up};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void VirtualScreen::wait_seconds(double seconds) {
    clock_s_ += seconds;
}

}  // namespace velmarin
