#include "platform/display_model.h"
namespace velmarin {
DisplayModel::DisplayModel() : plane_(screen_width_px * screen_height_px, 0) {}
void DisplayModel::set_mode(int mode) { mode_ = mode; }
void DisplayModel::set_text_color(std::optional<int>, std::optional<int>) {}
void DisplayModel::clear_screen() {}
void DisplayModel::move_cursor(int, int) {}
void DisplayModel::show_cursor(bool) {}
void DisplayModel::print_text(std::string_view) {}
void DisplayModel::print_number(double) {}
void DisplayModel::print_formatted(std::string_view, double) {}
void DisplayModel::new_line() {}
void DisplayModel::draw_line(double, double, double, double, int) {}
void DisplayModel::set_pixel(double, double, int) {}
PixelRect DisplayModel::save_rect(double, double, double, double) const { return {}; }
void DisplayModel::restore_rect(double, double, const PixelRect&) {}
void DisplayModel::set_palette(int, int) {}
void DisplayModel::reset_palette() {}
int DisplayModel::width_px() const { return 640; }
int DisplayModel::height_px() const { return 350; }
const TextCell& DisplayModel::cell(int row, int col) const { return cells_[(row - 1) * 80 + col - 1]; }
std::string DisplayModel::text_row(int) const { return std::string(80, ' '); }
int DisplayModel::pixel(int, int) const { return 0; }
RgbImage DisplayModel::render() const { return {}; }
}  // namespace velmarin
