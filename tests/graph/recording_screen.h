// A screen for the graph tests: a VirtualScreen that also keeps a list of the calls made to it,
// so a test can ask which lines, pixels, squares and waits a pass produced.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/virtual_screen.h"

namespace velmarin::testing {

struct Call {
    std::string op;
    std::vector<double> args;
    std::string text;
};

class RecordingScreen : public ScreenServices {
public:
    RecordingScreen() = default;
    explicit RecordingScreen(const std::vector<std::string>& keys) : inner_(keys) {}

    const DisplayModel& model() const { return inner_.model(); }
    // The screen as it stood when the program last asked for a key: what the student saw.
    const DisplayModel& at_key() const { return at_key_; }
    const VirtualScreen& inner() const { return inner_; }
    const std::vector<Call>& calls() const { return calls_; }
    void forget() { calls_.clear(); }
    void push_key(std::string key) { inner_.push_key(std::move(key)); }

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

    void set_mode(int mode) override { record("set_mode", {double(mode)}); inner_.set_mode(mode); }
    void set_text_color(std::optional<int> fg, std::optional<int> bg = std::nullopt) override {
        record("set_text_color", {fg ? double(*fg) : -1.0, bg ? double(*bg) : -1.0});
        inner_.set_text_color(fg, bg);
    }
    void clear_screen() override { record("clear_screen", {}); inner_.clear_screen(); }
    void move_cursor(int row, int col) override {
        record("move_cursor", {double(row), double(col)});
        inner_.move_cursor(row, col);
    }
    void show_cursor(bool visible) override {
        record("show_cursor", {visible ? 1.0 : 0.0});
        inner_.show_cursor(visible);
    }
    void print_text(std::string_view text) override {
        record("print_text", {}, std::string(text));
        inner_.print_text(text);
    }
    void print_number(double x) override { record("print_number", {x}); inner_.print_number(x); }
    void print_formatted(std::string_view format, double x) override {
        record("print_formatted", {x}, std::string(format));
        inner_.print_formatted(format, x);
    }
    void new_line() override { record("new_line", {}); inner_.new_line(); }
    std::string read_key() override {
        at_key_ = inner_.model();
        std::string key = inner_.read_key();
        record("read_key", {}, key);
        return key;
    }
    void wait_seconds(double seconds) override {
        record("wait_seconds", {seconds});
        inner_.wait_seconds(seconds);
    }
    void draw_line(double x1, double y1, double x2, double y2, int color) override {
        record("draw_line", {x1, y1, x2, y2, double(color)});
        inner_.draw_line(x1, y1, x2, y2, color);
    }
    void set_pixel(double x, double y, int color) override {
        record("set_pixel", {x, y, double(color)});
        inner_.set_pixel(x, y, color);
    }
    PixelRect save_rect(double x1, double y1, double x2, double y2) override {
        record("save_rect", {x1, y1, x2, y2});
        return inner_.save_rect(x1, y1, x2, y2);
    }
    void restore_rect(double x, double y, const PixelRect& copy) override {
        record("restore_rect", {x, y});
        inner_.restore_rect(x, y, copy);
    }
    void set_palette(int attribute, int color) override {
        record("set_palette", {double(attribute), double(color)});
        inner_.set_palette(attribute, color);
    }
    void reset_palette() override { record("reset_palette", {}); inner_.reset_palette(); }

private:
    void record(std::string op, std::vector<double> args, std::string text = {}) {
        calls_.push_back({std::move(op), std::move(args), std::move(text)});
    }

    VirtualScreen inner_;
    DisplayModel at_key_;
    std::vector<Call> calls_;
};

}  // namespace velmarin::testing
