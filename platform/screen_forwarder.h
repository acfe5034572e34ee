// The base of the screen decorators (the runner's trace, the fuzzers' call counter, the tests'
// recorder): it forwards every operation to an inner screen and shows each call to one hook, so an
// operation added to ScreenServices is forwarded and described here, once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/screen_services.h"

namespace velmarin {

// One argument of a screen call: a number, a flag, a colour that may be omitted, or a text.
using ScreenArg = std::variant<int, double, bool, std::optional<int>, std::string_view>;

// A call as the hook sees it: the operation's name, as in ScreenServices, and its arguments in
// order. restore_rect shows its copy by width and height; read_key shows the key it returned.
struct ScreenCall {
    std::string_view op;
    std::array<ScreenArg, 5> args{};
    int count = 0;
};

class ScreenForwarder : public ScreenServices {
public:
    explicit ScreenForwarder(ScreenServices& inner) : inner_(inner) {}

    void set_mode(int mode) override {
        seen("set_mode", mode);
        inner_.set_mode(mode);
    }
    void set_text_color(std::optional<int> fg, std::optional<int> bg = std::nullopt) override {
        seen("set_text_color", fg, bg);
        inner_.set_text_color(fg, bg);
    }
    void clear_screen() override {
        seen("clear_screen");
        inner_.clear_screen();
    }
    void move_cursor(int row, int col) override {
        seen("move_cursor", row, col);
        inner_.move_cursor(row, col);
    }
    void show_cursor(bool visible) override {
        seen("show_cursor", visible);
        inner_.show_cursor(visible);
    }
    void print_text(std::string_view text) override {
        seen("print_text", text);
        inner_.print_text(text);
    }
    void print_number(double x) override {
        seen("print_number", x);
        inner_.print_number(x);
    }
    void print_formatted(std::string_view format, double x) override {
        seen("print_formatted", format, x);
        inner_.print_formatted(format, x);
    }
    void new_line() override {
        seen("new_line");
        inner_.new_line();
    }
    // Seen once it has returned, with the key ("" when none waits); a read that throws is not.
    std::string read_key() override {
        std::string key = inner_.read_key();
        seen("read_key", std::string_view(key));
        return key;
    }
    void wait_seconds(double seconds) override {
        seen("wait_seconds", seconds);
        inner_.wait_seconds(seconds);
    }
    void draw_line(double x1, double y1, double x2, double y2, int color) override {
        seen("draw_line", x1, y1, x2, y2, color);
        inner_.draw_line(x1, y1, x2, y2, color);
    }
    void set_pixel(double x, double y, int color) override {
        seen("set_pixel", x, y, color);
        inner_.set_pixel(x, y, color);
    }
    PixelRect save_rect(double x1, double y1, double x2, double y2) override {
        seen("save_rect", x1, y1, x2, y2);
        return inner_.save_rect(x1, y1, x2, y2);
    }
    void restore_rect(double x, double y, const PixelRect& copy) override {
        seen("restore_rect", x, y, copy.width, copy.height);
        inner_.restore_rect(x, y, copy);
    }
    void set_palette(int attribute, int color) override {
        seen("set_palette", attribute, color);
        inner_.set_palette(attribute, color);
    }
    void reset_palette() override {
        seen("reset_palette");
        inner_.reset_palette();
    }

protected:
    // Every call, before it is passed on (read_key after); it may throw to end the run.
    virtual void on_call(const ScreenCall& call) = 0;

private:
    template <typename... Args>
    void seen(std::string_view op, const Args&... args) {
        static_assert(sizeof...(Args) <= std::tuple_size_v<decltype(ScreenCall::args)>);
        ScreenCall call{op};
        ((call.args[static_cast<std::size_t>(call.count++)] = ScreenArg(args)), ...);
        on_call(call);
    }

    ScreenServices& inner_;
};

}  // namespace velmarin
