// The trace of the runner's --trace: every screen call on its own line, the operation's name and
// then its arguments, each after one blank, before the call is passed on. Numbers are in their
// shortest round-trip form, strings in double quotes with the escapes of quoted_text.h (so that a
// line end or carriage return typed as a key keeps one call a line), an omitted colour is -, a key
// is written only once read_key has returned it.
#include "platform/trace_screen.h"

#include <array>

#include "platform/quoted_text.h"
#include "platform/std_fallbacks.h"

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

}  // namespace

// No key waiting leaves no line.
void TraceScreen::on_call(const ScreenCall& call) {
    if (call.op == ScreenOp::read_key && std::get<std::string_view>(call.args[0]).empty()) return;
    out_ << screen_op_name(call.op);
    for (int k = 0; k < call.count; ++k) {
        std::visit([this](const auto& arg) { put(out_, arg); }, call.args[static_cast<std::size_t>(k)]);
    }
    out_ << '\n';
}

}  // namespace velmarin
