// A screen for the graph tests: a VirtualScreen that also keeps a list of the calls made to it,
// so a test can ask which lines, pixels, squares and waits a pass produced.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/screen_forwarder.h"
#include "platform/virtual_screen.h"

namespace velmarin::testing {

struct Call {
    std::string op;
    std::vector<double> args;
    std::string text;
};

// The recorded screen comes first, so that it exists before the forwarder that draws on it.
struct RecordedScreen {
    VirtualScreen recorded_;
};

class RecordingScreen : private RecordedScreen, public ScreenForwarder {
public:
    RecordingScreen() : ScreenForwarder(recorded_) {}
    explicit RecordingScreen(const std::vector<std::string>& keys)
        : RecordedScreen{VirtualScreen(keys)}, ScreenForwarder(recorded_) {}

    const DisplayModel& model() const { return recorded_.model(); }
    // The screen as it stood when the program last asked for a key: what the student saw.
    const DisplayModel& at_key() const { return at_key_; }
    const VirtualScreen& inner() const { return recorded_; }
    const std::vector<Call>& calls() const { return calls_; }
    void forget() { calls_.clear(); }
    void push_key(std::string key) { recorded_.push_key(std::move(key)); }

    // The calls of one operation, in order; for draw_line and set_pixel optionally of one colour.
    std::vector<Call> of(std::string_view op) const {
        std::vector<Call> found;
        for (const Call& c : calls_) {
            if (c.op == op) found.push_back(c);
        }
        return found;
    }
    std::vector<Call> in_color(std::string_view op, int color) const {
        std::vector<Call> found;
        for (const Call& c : calls_) {
            if (c.op == op && !c.args.empty() && c.args.back() == color) found.push_back(c);
        }
        return found;
    }

    std::string read_key() override {
        at_key_ = recorded_.model();
        return ScreenForwarder::read_key();
    }

protected:
    // Numbers, flags and colours as numbers (an omitted colour as -1), texts as the call's text.
    void on_call(const ScreenCall& call) override {
        Call recorded{std::string(screen_op_name(call.op)), {}, {}};
        for (int k = 0; k < call.count; ++k) {
            std::visit(
                [&recorded](const auto& arg) {
                    using Arg = std::decay_t<decltype(arg)>;
                    if constexpr (std::is_same_v<Arg, std::string_view>) {
                        recorded.text = std::string(arg);
                    } else if constexpr (std::is_same_v<Arg, std::optional<int>>) {
                        recorded.args.push_back(arg ? double(*arg) : -1.0);
                    } else {
                        recorded.args.push_back(static_cast<double>(arg));
                    }
                },
                call.args[static_cast<std::size_t>(k)]);
        }
        calls_.push_back(std::move(recorded));
    }

private:
    DisplayModel at_key_;
    std::vector<Call> calls_;
};

}  // namespace velmarin::testing
