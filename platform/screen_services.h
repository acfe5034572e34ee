// The one doorway to display and keyboard: a PC-style 80x25 text screen and a
// 640x350 graphics screen with 16 colour attributes, and a keyboard polled without waiting.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_operations.h"

namespace velmarin {

// A copy of a rectangle of attributes, taken by save_rect and written back by restore_rect.
struct PixelRect {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> attributes;  // row by row; cells off the screen hold 0
};

// Every operation, as screen_operations.h lists them with what each does.
class ScreenServices {
public:
    virtual ~ScreenServices() = default;

#define VELMARIN_DECLARE_SCREEN_OPERATION(kind, name, result, parameters, arguments) \
    virtual result name parameters = 0;
    VELMARIN_SCREEN_OPERATIONS(VELMARIN_DECLARE_SCREEN_OPERATION)
#undef VELMARIN_DECLARE_SCREEN_OPERATION
};

// Thrown by read_key or wait_seconds when the screen goes away: the window was closed, or a
// scripted run has used up its keys while the program asks for another. It unwinds to the
// program's entry, which reports how the program ended.
struct ScreenGone {
    enum class Reason { window_closed, script_used_up, limit_reached };
    Reason reason = Reason::window_closed;
};

// Polls read_key until it returns a key, and returns it: the program never waits any other way.
std::string wait_for_key(ScreenServices& screen);

// Resets the display to a clean text screen, by way of mode 2, before the opening screens and
// the settings form. A window takes the switch as the moment the program leaves a graph.
void reset_text_display(ScreenServices& screen);

// The codes of the keys the program knows by name (their table is named_keys.h).
namespace keys {
inline constexpr char enter = 13;
inline constexpr char esc = 27;
inline constexpr char backspace = 8;
inline constexpr char ctrl_g = 7;
inline constexpr char ctrl_t = 20;
inline constexpr char ctrl_v = 22;
inline constexpr char scan_up = 72;
inline constexpr char scan_down = 80;
inline constexpr char scan_left = 75;
inline constexpr char scan_right = 77;
inline constexpr char scan_ins = 82;
inline constexpr char scan_del = 83;
// A cursor or editing key: code 0 followed by its scan code.
inline std::string extended(char scan) {
    return std::string{'\0', scan};
}
}  // namespace keys

}  // namespace velmarin
