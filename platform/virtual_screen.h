// The display model with a queue of scripted keys and a virtual clock: the screen of the
// tests and of the headless runner.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/model_screen.h"

namespace velmarin {

class VirtualScreen : public ModelScreen {
public:
    VirtualScreen() = default;
    explicit VirtualScreen(const std::vector<std::string>& keys);

    void push_key(std::string key);
    std::size_t keys_left() const { return keys_.size(); }
    double clock_s() const { return clock_s_; }

    // Hands out the next key; throws ScreenGone (script used up) when none is left, since
    // the program only ever polls for a key when it means to wait for one.
    std::string read_key() override;
    void wait_seconds(double seconds) override;  // advances the clock without sleeping

private:
    std::deque<std::string> keys_;
    double clock_s_ = 0.0;
};

}  // namespace velmarin
