// The operations of the screen, in one list: ScreenServices declares them from it, the model screen
// and the forwarding base of the decorators define theirs from it, and a decorator knows a call by
// its ScreenOp.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// X(kind, name, result, parameters, arguments) for each operation, in the order of ScreenServices.
// kind: draw, done by the display model (a decorator sees the call before it is passed on); key,
// each screen's own, seen once it has returned, with the key; wait, each screen's own, seen first.
// The parameters as declared, defaults included, and the arguments as passed on, which are also
// what a decorator sees of the call (a PixelRect by its width and height).
// clang-format off
#define VELMARIN_SCREEN_OPERATIONS(X) \
    /* 0: 80x25 text; 2: 640x200 two colours (only to reset the display); 9: 640x350, 16 attributes. */ \
    X(draw, set_mode, void, (int mode), (mode)) \
    /* An omitted (nullopt) argument keeps its value. */ \
    X(draw, set_text_color, void, (std::optional<int> fg, std::optional<int> bg = std::nullopt), (fg, bg)) \
    X(draw, clear_screen, void, (), ()) \
    /* Row 1..25, column 1..80. */ \
    X(draw, move_cursor, void, (int row, int col), (row, col)) \
    X(draw, show_cursor, void, (bool visible), (visible)) \
    X(draw, print_text, void, (std::string_view text), (text)) \
    X(draw, print_number, void, (double x), (x)) \
    X(draw, print_formatted, void, (std::string_view format, double x), (format, x)) \
    X(draw, new_line, void, (), ()) \
    /* Never waits: "" when no key waits, one character for an ordinary key, or "\0" and the */ \
    /* scan code for a cursor or editing key. */ \
    X(key, read_key, std::string, (), ()) \
    X(wait, wait_seconds, void, (double seconds), (seconds)) \
    /* Mode 9 graphics; coordinates are rounded half to even, and what falls off the screen is */ \
    /* clipped. */ \
    X(draw, draw_line, void, (double x1, double y1, double x2, double y2, int color), \
      (x1, y1, x2, y2, color)) \
    X(draw, set_pixel, void, (double x, double y, int color), (x, y, color)) \
    X(draw, save_rect, PixelRect, (double x1, double y1, double x2, double y2), (x1, y1, x2, y2)) \
    X(draw, restore_rect, void, (double x, double y, const PixelRect& copy), (x, y, copy)) \
    X(draw, set_palette, void, (int attribute, int color), (attribute, color)) \
    X(draw, reset_palette, void, (), ())
// clang-format on

namespace velmarin {

enum class ScreenOp {
#define VELMARIN_SCREEN_OP_ENUM(kind, name, ...) name,
    VELMARIN_SCREEN_OPERATIONS(VELMARIN_SCREEN_OP_ENUM)
#undef VELMARIN_SCREEN_OP_ENUM
};

// The names of the operations, as ScreenServices spells them, in ScreenOp order.
inline constexpr std::array screen_op_names{
#define VELMARIN_SCREEN_OP_NAME(kind, name, ...) std::string_view(#name),
    VELMARIN_SCREEN_OPERATIONS(VELMARIN_SCREEN_OP_NAME)
#undef VELMARIN_SCREEN_OP_NAME
};

constexpr std::string_view screen_op_name(ScreenOp op) {
    return screen_op_names[static_cast<std::size_t>(op)];
}

}  // namespace velmarin
