// A ScreenServices decorator that writes every call to a stream, one a line, and forwards it.
#pragma once

#include <ostream>

#include "platform/screen_services.h"

namespace velmarin {

class TraceScreen : public ScreenServices {
public:
    TraceScreen(ScreenServices& inner, std::ostream& out) : inner_(inner), out_(out) {}

    void set_mode(int mode) override;
    void set_text_color(std::optional<int> fg, std::optional<int> bg = std::nullopt) override;
    void clear_screen() override;
    void move_cursor(int row, int col) override;
    void show_cursor(bool visible) override;
    void print_text(std::string_view text) override;
    void print_number(double x) override;
    void print_formatted(std::string_view format, double x) override;
    void new_line() override;
    std::string read_key() override;
    void wait_seconds(double seconds) override;
    void draw_line(double x1, double y1, double x2, double y2, int color) override;
    void set_pixel(double x, double y, int color) override;
    PixelRect save_rect(double x1, double y1, double x2, double y2) override;
    void restore_rect(double x, double y, const PixelRect& copy) override;
    void set_palette(int attribute, int color) override;
    void reset_palette() override;

private:
    ScreenServices& inner_;
    std::ostream& out_;
};

}  // namespace velmarin
