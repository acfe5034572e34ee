// ScreenServices drawn into a DisplayModel; the virtual and the desktop screens add keys and time.
#pragma once

#include "platform/display_model.h"
#include "platform/screen_services.h"

namespace velmarin {

// Passes each drawing call straight to one display model held by value, so the screen's state
// lives there and nowhere else in this class. Nothing is checked, converted or buffered on the
// way.
class ModelScreen : public ScreenServices {
public:
    void set_mode(int mode) override { model_.set_mode(mode); }
    // An empty optional is handed on as it is, so the model decides what it means. The default for
    // bg is chosen by the static type of the caller's expression, not by the override that runs.
    void set_text_color(std::optional<int> fg, std::optional<int> bg = std::nullopt) override {
        model_.set_text_color(fg, bg);
    }
    void clear_screen() override { model_.clear_screen(); }
    void move_cursor(int row, int col) override { model_.move_cursor(row, col); }
    void show_cursor(bool visible) override { model_.show_cursor(visible); }
    void print_text(std::string_view text) override { model_.print_text(text); }
    void print_number(double x) override { model_.print_number(x); }
    void print_formatted(std::string_view format, double x) override { model_.print_formatted(format, x); }
    void new_line() override { model_.new_line(); }
    void draw_line(double x1, double y1, double x2, double y2, int color) override {
        model_.draw_line(x1, y1, x2, y2, color);
    }
    void set_pixel(double x, double y, int color) override { model_.set_pixel(x, y, color); }
    PixelRect save_rect(double x1, double y1, double x2, double y2) override {
        return model_.save_rect(x1, y1, x2, y2);
    }
    void restore_rect(double x, double y, const PixelRect& copy) override { model_.restore_rect(x, y, copy); }
    void set_palette(int attribute, int color) override { model_.set_palette(attribute, color); }
    void reset_palette() override { model_.reset_palette(); }

    // Refers to the live model, not a snapshot: later drawing shows through it, and it must not
    // outlive the screen.
    const DisplayModel& model() const { return model_; }

protected:
    DisplayModel model_;
};

}  // namespace velmarin
