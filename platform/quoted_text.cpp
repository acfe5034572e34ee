// Bytes shown inside double quotes: the escapes of the trace, shared by the runner's messages.
#include "platform/quoted_text.h"

namespace velmarin {

Escape escape_of(char ch) {
    // Where char is signed, bytes from 128 up are negative; unsigned, they compare correctly and
    // give valid indexes into hex.
    const auto byte = static_cast<unsigned char>(ch);
    const auto two = [](char second) { return Escape{{'\\', second}, 2}; };
    switch (ch) {
        case '"':
            return two('"');
        case '\\':
            return two('\\');
        case '\0':
            return two('0');
        case '\n':
            return two('n');
        case '\r':
            return two('r');
        case '\t':
            return two('t');
        default:
            break;
    }
    if (byte >= 32 && byte <= 126) return {};
    constexpr std::string_view hex = "0123456789abcdef";
    // The high four bits pick the first digit and the low four the second, so there are always
    // two: byte 233 becomes \xe9.
    return Escape{{'\\', 'x', hex[byte >> 4], hex[byte & 0xF]}, 4};
}

std::string escaped(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const Escape e = escape_of(ch);
        if (e.size == 0) {
            out += ch;
        } else {
            out.append(e.text.data(), e.size);
        }
    }
    return out;
}

std::string excerpt(std::string_view typed, std::string_view close) {
    // The limit counts bytes before escaping, so the cut never splits an escape, and 40 bytes may
    // show as up to 160 characters. The length reported is also that of the unescaped text.
    if (typed.size() <= excerpt_bytes) return escaped(typed) + std::string(close);
    return escaped(typed.substr(0, excerpt_bytes)) + "..." + std::string(close) + ", " +
           std::to_string(typed.size()) + " characters long";
}

}  // namespace velmarin
