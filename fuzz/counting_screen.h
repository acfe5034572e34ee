// A screen decorator for the program fuzzer and the hardening tests: forwards every call and cuts
// a run off with ScreenGone (limit reached) when one key leads to more calls than any graph needs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_services.h"

namespace velmarin {

struct CallLimits {
    // The most calls one key may lead to. The busiest key plots a curve or a derivative at the
    // smallest step the form accepts, 0.01: 64,001 columns of at most two calls each, plus at
    // most one tangent (four calls) per table row. Ten times that still ends a hang at once.
    std::size_t per_key = 2'000'000;
    // The most calls in a whole run: a long input is cut off here without being a fault.
    std::size_t total = 20'000'000;
};

class CountingScreen : public ScreenServices {
public:
    CountingScreen(ScreenServices& inner, CallLimits limits) : inner_(inner), limits_(limits) {}

    // True when a single key led to more calls than limits.per_key: the program hung.
    bool hung() const { return hung_; }
    // True when the run used up limits.total.
    bool cut_off() const { return cut_off_; }
    std::size_t calls() const { return calls_; }
    std::size_t keys_read() const { return keys_read_; }
    std::size_t most_calls_for_one_key() const { return most_for_one_key_; }

    void set_mode(int mode) override {
        count();
        inner_.set_mode(mode);
    }
    void set_text_color(std::optional<int> fg, std::optional<int> bg = std::nullopt) override {
        count();
        inner_.set_text_color(fg, bg);
    }
    void clear_screen() override {
        count();
        inner_.clear_screen();
    }
    void move_cursor(int row, int col) override {
        count();
        inner_.move_cursor(row, col);
    }
    void show_cursor(bool visible) override {
        count();
        inner_.show_cursor(visible);
    }
    void print_text(std::string_view text) override {
        count();
        inner_.print_text(text);
    }
    void print_number(double x) override {
        count();
        inner_.print_number(x);
    }
    void print_formatted(std::string_view format, double x) override {
        count();
        inner_.print_formatted(format, x);
    }
    void new_line() override {
        count();
        inner_.new_line();
    }
    std::string read_key() override {
        count();
        std::string key = inner_.read_key();
        if (!key.empty()) {
            ++keys_read_;
            since_key_ = 0;
        }
        return key;
    }
    void wait_seconds(double seconds) override {
        count();
        inner_.wait_seconds(seconds);
    }
    void draw_line(double x1, double y1, double x2, double y2, int color) override {
        count();
        inner_.draw_line(x1, y1, x2, y2, color);
    }
    void set_pixel(double x, double y, int color) override {
        count();
        inner_.set_pixel(x, y, color);
    }
    PixelRect save_rect(double x1, double y1, double x2, double y2) override {
        count();
        return inner_.save_rect(x1, y1, x2, y2);
    }
    void restore_rect(double x, double y, const PixelRect& copy) override {
        count();
        inner_.restore_rect(x, y, copy);
    }
    void set_palette(int attribute, int color) override {
        count();
        inner_.set_palette(attribute, color);
    }
    void reset_palette() override {
        count();
        inner_.reset_palette();
    }

private:
    void count() {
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
    }

    ScreenServices& inner_;
    CallLimits limits_;
    std::size_t calls_ = 0;
    std::size_t since_key_ = 0;
    std::size_t most_for_one_key_ = 0;
    std::size_t keys_read_ = 0;
    bool hung_ = false;
    bool cut_off_ = false;
};

}  // namespace velmarin
