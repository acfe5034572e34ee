#include "platform/trace_screen.h"
namespace velmarin {
void TraceScreen::set_mode(int mode) { inner_.set_mode(mode); }
void TraceScreen::set_text_color(std::optional<int> fg, std::optional<int> bg) { inner_.set_text_color(fg, bg); }
void TraceScreen::clear_screen() { inner_.clear_screen(); }
void TraceScreen::move_cursor(int row, int col) { inner_.move_cursor(row, col); }
void TraceScreen::show_cursor(bool visible) { inner_.show_cursor(visible); }
void TraceScreen::print_text(std::string_view text) { inner_.print_text(text); }
void TraceScreen::print_number(double x) { inner_.print_number(x); }
void TraceScreen::print_formatted(std::string_view format, double x) { inner_.print_formatted(format, x); }
void TraceScreen::new_line() { inner_.new_line(); }
std::string TraceScreen::read_key() { return inner_.read_key(); }
void TraceScreen::wait_seconds(double s) { inner_.wait_seconds(s); }
void TraceScreen::draw_line(double x1, double y1, double x2, double y2, int c) { inner_.draw_line(x1, y1, x2, y2, c); }
void TraceScreen::set_pixel(double x, double y, int c) { inner_.set_pixel(x, y, c); }
PixelRect TraceScreen::save_rect(double x1, double y1, double x2, double y2) { return inner_.save_rect(x1, y1, x2, y2); }
void TraceScreen::restore_rect(double x, double y, const PixelRect& copy) { inner_.restore_rect(x, y, copy); }
void TraceScreen::set_palette(int a, int c) { inner_.set_palette(a, c); }
void TraceScreen::reset_palette() { inner_.reset_palette(); }
}  // namespace velmarin
