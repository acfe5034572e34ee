// The display as the program sees it: mode, 80x25 text cells, cursor, colours, the 640x350
// attribute plane and its palette. Every drawing and printing operation is implemented here once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_services.h"

namespace velmarin {

inline constexpr int text_rows = 25;
inline constexpr int text_columns = 80;
inline constexpr int cell_width_px = 8;
inline constexpr int cell_height_px = 14;
// The PC cursor: an underline over the bottom two pixel rows of its cell.
inline constexpr int cursor_first_row_px = cell_height_px - 2;
inline constexpr int screen_width_px = 640;
inline constexpr int screen_height_px = 350;  // modes 0 and 9; mode 2 is 640x200
inline constexpr int palette_size = 16;
// The modes of set_mode.
inline constexpr int text_mode = 0;
inline constexpr int reset_mode = 2;  // 640x200, two colours
inline constexpr int graphics_mode = 9;

struct TextCell {
    char ch = ' ';
    int fg = 7;
    int bg = 0;
};

// An RGB picture, 3 bytes a pixel, row by row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

class DisplayModel {
public:
    DisplayModel();

    // The operations of ScreenServices that draw or print. Each call advances changes(), also
    // when it leaves the picture as it was.
    void set_mode(int mode);
    void set_text_color(std::optional<int> fg, std::optional<int> bg);
    void clear_screen();
    void move_cursor(int row, int col);
    void show_cursor(bool visible);
    void print_text(std::string_view text);
    void print_number(double x);
    void print_formatted(std::string_view format, double x);
    void new_line();
    void draw_line(double x1, double y1, double x2, double y2, int color);
    void set_pixel(double x, double y, int color);
    PixelRect save_rect(double x1, double y1, double x2, double y2) const;
    void restore_rect(double x, double y, const PixelRect& copy);
    void set_palette(int attribute, int color);
    void reset_palette();

    // Reading back, for the screens, the runner and the tests. Rows and columns count from 1.
    // Drawing and printing calls so far: a screen that presents the model compares it with the
    // count of the picture it last presented.
    std::uint64_t changes() const { return changes_; }
    int mode() const { return mode_; }
    int text_color() const { return fg_; }  // the foreground (mode 9: the text attribute)
    int width_px() const;
    int height_px() const;
    const TextCell& cell(int row, int col) const;
    std::string text_row(int row) const;  // exactly 80 characters
    int cursor_row() const { return cursor_row_; }
    int cursor_col() const { return cursor_col_; }
    bool cursor_visible() const { return cursor_visible_; }
    int pixel(int x, int y) const;  // the attribute at a pixel of the graphics plane, 0 off it
    // The whole 640x350 attribute plane, row by row.
    const std::vector<std::uint8_t>& attribute_plane() const { return plane_; }
    int palette(int attribute) const { return palette_[attribute & 15]; }
    // The colour an attribute of the graphics plane shows: mode 9's palette, mode 2's black and
    // white.
    std::array<std::uint8_t, 3> attribute_rgb(int attribute) const;
    RgbImage render() const;  // the screen as a person sees it, at the mode's own size
    // The same with the text cursor hidden: the other half of its blink.
    RgbImage render_without_cursor() const;
    // Rows first_row.. of render(), row k at out + k * stride, each of width_px() * 3 bytes followed
    // by one byte of slack that is overwritten: a row may end where the next begins.
    void render_rows(int first_row, int count, std::uint8_t* out, std::size_t stride) const;

private:
    bool graphics() const { return mode_ != 0; }
    RgbImage render_picture(bool with_cursor) const;
    void render_rows(int first_row, int count, std::uint8_t* out, std::size_t stride, bool with_cursor) const;
    void put_char(char ch);
    void line_feed();
    void scroll_up();
    void draw_glyph(int row, int col, char ch, int fg);

    int mode_ = 0;
    std::array<TextCell, text_rows * text_columns> cells_{};
    int cursor_row_ = 1;
    int cursor_col_ = 1;
    // A character written in column 80 leaves the cursor there; the next one goes to the next row.
    bool wrap_pending_ = false;
    bool cursor_visible_ = true;
    int fg_ = 7;
    int bg_ = 0;
    std::vector<std::uint8_t> plane_;  // 640x350 attributes
    // Nothing drawn since the plane was last cleared: the screens clear far more often than they
    // draw, and each clear of the plane is a 224 KB write.
    bool plane_blank_ = true;
    std::array<int, palette_size> palette_{};
    std::uint64_t changes_ = 0;
};

// The RGB of the 16 PC text colours, and of a 6-bit display colour.
std::array<std::uint8_t, 3> text_color_rgb(int color);
std::array<std::uint8_t, 3> display_color_rgb(int color);

}  // namespace velmarin
