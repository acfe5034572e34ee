// The base of the screen decorators: every operation passed on to the screen inside, so that a
// decorator overrides only the operations it looks at.
#pragma once

#include "platform/screen_services.h"

namespace velmarin {

// Relays drawing, printing, key reading and waiting to another screen by reference, handing back
// the key or saved rectangle it returns. Decorators can be stacked, since the wrapped screen may
// itself be a ForwardingScreen; a call then travels inward one layer at a time. Calls a wrapped
// screen makes on itself do not come back through the decorator, so an override sees only what is
// called from outside.
class ForwardingScreen : public ScreenServices {
public:
    // The screen is borrowed, not owned: it must outlive this object.
    explicit ForwardingScreen(ScreenServices& inner) : inner_(inner) {}

    void set_mode(int mode) override { inner_.set_mode(mode); }
    // An omitted bg is passed on explicitly as nullopt, so the inner screen's own default argument
    // plays no part.
    void set_text_color(std::optional<int> fg, std::optional<int> bg = std::nullopt) override {
        inner_.set_text_color(fg, bg);
    }
    void clear_screen() override { inner_.clear_screen(); }
    void move_cursor(int row, int col) override { inner_.move_cursor(row, col); }
    void show_cursor(bool visible) override { inner_.show_cursor(visible); }
    void print_text(std::string_view text) override { inner_.print_text(text); }
    void print_number(double x) override { inner_.print_number(x); }
    void print_formatted(std::string_view format, double x) override { inner_.print_formatted(format, x); }
    void new_line() override { inner_.new_line(); }
    std::string read_key() override { return inner_.read_key(); }
    void wait_seconds(double seconds) override { inner_.wait_seconds(seconds); }
    void draw_line(double x1, double y1, double x2, double y2, int color) override {
        inner_.draw_line(x1, y1, x2, y2, color);
    }
    void set_pixel(double x, double y, int color) override { inner_.set_pixel(x, y, color); }
    PixelRect save_rect(double x1, double y1, double x2, double y2) override {
        return inner_.save_rect(x1, y1, x2, y2);
    }
    void restore_rect(double x, double y, const PixelRect& copy) override { inner_.restore_rect(x, y, copy); }
    void set_palette(int attribute, int color) override { inner_.set_palette(attribute, color); }
    void reset_palette() override { inner_.reset_palette(); }

protected:
    // An override passes its call on through this; calling the same operation on itself would
    // recurse.
    ScreenServices& inner() { return inner_; }

private:
    ScreenServices& inner_;
};

}  // namespace velmarin
