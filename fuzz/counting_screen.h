// A screen decorator for the program fuzzer and the hardening tests: forwards every call and cuts
// a run off with ScreenGone (limit reached) when one key leads to more calls than any graph needs.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "platform/screen_forwarder.h"

namespace velmarin {

struct CallLimits {
    // The most calls one key may lead to. The busiest key plots a curve or a derivative at the
    // smallest step the form accepts, 0.01: 64,001 columns of at most two calls each, plus at
    // most one tangent (four calls) per table row. Ten times that still ends a hang at once.
    std::size_t per_key = 2'000'000;
    // The most calls in a whole run: a long input is cut off here without being a fault.
    std::size_t total = 20'000'000;
};

class CountingScreen : public ScreenForwarder {
public:
    CountingScreen(ScreenServices& inner, CallLimits limits) : ScreenForwarder(inner), limits_(limits) {}

    // True when a single key led to more calls than limits.per_key: the program hung.
    bool hung() const { return hung_; }
    // True when the run used up limits.total.
    bool cut_off() const { return cut_off_; }
    std::size_t calls() const { return calls_; }
    std::size_t keys_read() const { return keys_read_; }
    std::size_t most_calls_for_one_key() const { return most_for_one_key_; }

protected:
    void on_call(const ScreenCall& call) override {
        ++calls_;
        ++since_key_;
        if (since_key_ > most_for_one_key_) most_for_one_key_ = since_key_;
        if (since_key_ > limits_.per_key) {
            hung_ = true;
            throw ScreenGone{ScreenGone::Reason::limit_reached};
        }
        if (calls_ > limits_.total) {
            cut_off_ = true;
            throw ScreenGone{ScreenGone::Reason::limit_reached};
        }
        if (call.op == ScreenOp::read_key && !std::get<std::string_view>(call.args[0]).empty()) {
            ++keys_read_;
            since_key_ = 0;
        }
    }

private:
    CallLimits limits_;
    std::size_t calls_ = 0;
    std::size_t since_key_ = 0;
    std::size_t most_for_one_key_ = 0;
    std::size_t keys_read_ = 0;
    bool hung_ = false;
    bool cut_off_ = false;
};

}  // namespace velmarin
