// The trace of the runner's --trace: every screen call on its own line, the operation's name and
// then its arguments, each after one blank, before the call is passed on. Numbers are in their
// shortest round-trip form, strings in double quotes with the escapes of quoted_text.h (so that a
// line end or carriage return typed as a key keeps one call a line), an omitted colour is -, a key
// is written only once read_key has returned it.
#include "platform/trace_screen.h"

#include <array>

#include "platform/std_fallbacks.h"

#include "platform/quoted_text.h"

namespace velmarin {
namespace {

void put(std::ostream& out, double x) {
    std::array<char, 32> text{};
    const auto [end, ec] = to_chars_shortest(text.data(), text.data() + text.size(), x);
    out << ' ' << std::string_view(text.data(), static_cast<std::size_t>(end - text.data()));
}

void put(std::ostream& out, int x) {
    out << ' ' << x;
}

void put(std::ostream& out, bool x) {
    out << (x ? " true" : " false");
}

void put(std::ostream& out, std::optional<int> x) {
    if (x) {
        put(out, *x);
    } else {
        out << " -";
    }
}

// Runs of bytes that stand for themselves go out in one write.
void put(std::ostream& out, std::string_view s) {
    out << " \"";
    std::size_t plain = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const Escape e = escape_of(s[i]);
        if (e.size == 0) continue;
        out.write(s.data() + plain, static_cast<std::streamsize>(i - plain));
        out.write(e.text.data(), static_cast<std::streamsize>(e.size));
        plain = i + 1;
    }
    out.write(s.data() + plain, static_cast<std::streamsize>(s.size() - plain));
    out << '"';
}

template <typename... Args>
void line(std::ostream& out, std::string_view name, const Args&... args) {
    out << name;
    (put(out, args), ...);
    out << '\n';
}

}  // namespace

void TraceScreen::set_mode(int mode) {
    line(out_, "set_mode", mode);
    inner_.set_mode(mode);
}

void TraceScreen::set_text_color(std::optional<int> fg, std::optional<int> bg) {
    line(out_, "set_text_color", fg, bg);
    inner_.set_text_color(fg, bg);
}

void TraceScreen::clear_screen() {
    line(out_, "clear_screen");
    inner_.clear_screen();
}

void TraceScreen::move_cursor(int row, int col) {
    line(out_, "move_cursor", row, col);
    inner_.move_cursor(row, col);
}

void TraceScreen::show_cursor(bool visible) {
    line(out_, "show_cursor", visible);
    inner_.show_cursor(visible);
}

void TraceScreen::print_text(std::string_view text) {
    line(out_, "print_text", text);
    inner_.print_text(text);
}

void TraceScreen::print_number(double x) {
    line(out_, "print_number", x);
    inner_.print_number(x);
}

void TraceScreen::print_formatted(std::string_view format, double x) {
    line(out_, "print_formatted", format, x);
    inner_.print_formatted(format, x);
}

void TraceScreen::new_line() {
    line(out_, "new_line");
    inner_.new_line();
}

// No key waiting and a read that throws leave no line.
std::string TraceScreen::read_key() {
    std::string key = inner_.read_key();
    if (!key.empty()) line(out_, "read_key", std::string_view(key));
    return key;
}

void TraceScreen::wait_seconds(double seconds) {
    line(out_, "wait_seconds", seconds);
    inner_.wait_seconds(seconds);
}

void TraceScreen::draw_line(double x1, double y1, double x2, double y2, int color) {
    line(out_, "draw_line", x1, y1, x2, y2, color);
    inner_.draw_line(x1, y1, x2, y2, color);
}

void TraceScreen::set_pixel(double x, double y, int color) {
    line(out_, "set_pixel", x, y, color);
    inner_.set_pixel(x, y, color);
}

PixelRect TraceScreen::save_rect(double x1, double y1, double x2, double y2) {
    line(out_, "save_rect", x1, y1, x2, y2);
    return inner_.save_rect(x1, y1, x2, y2);
}

void TraceScreen::restore_rect(double x, double y, const PixelRect& copy) {
    line(out_, "restore_rect", x, y, copy.width, copy.height);
    inner_.restore_rect(x, y, copy);
}

void TraceScreen::set_palette(int attribute, int color) {
    line(out_, "set_palette", attribute, color);
    inner_.set_palette(attribute, color);
}

void TraceScreen::reset_palette() {
    line(out_, "reset_palette");
    inner_.reset_palette();
}

}  // namespace velmarin
