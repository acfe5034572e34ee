// The key script of a lesson link: percent-decoded, then read as the headless runner reads --keys;
// and the other way, a script URL-encoded into a link.
#include "web/lesson_link.h"

#include "platform/key_script.h"

namespace velmarin {
namespace {

// Gives 0 to 15 for a digit in either case, and -1 for any other character, so callers test the
// sign.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool percent_decode(std::string_view text, std::string& out) {
    // On failure out keeps what was decoded before the bad %, so use it only when the result is
    // true.
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // The bound needs both digits inside the text: "%4" at the end gives -1 here, and low is
        // then not read.
        const int high = i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
        const int low = high >= 0 ? hex_value(text[i + 2]) : -1;
        if (low < 0) return false;
        // For "%2B", 2 * 16 + 11 = 43, a plus sign.
        out.push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits; the loop's own step passes the %.
        i += 2;
    }
    return true;
}

LessonLink lesson_from_fragment(std::string_view fragment) {
    LessonLink lesson;
    // Script and error both stay empty here, which means no lesson rather than a refused one.
    if (!fragment.starts_with(lesson_prefix)) return lesson;
    const std::string_view encoded = fragment.substr(lesson_prefix.size());
    if (encoded.size() > lesson_link_max_chars) {
        lesson.error = "the lesson is " + std::to_string(encoded.size()) +
                       " characters long, more than the " + std::to_string(lesson_link_max_chars) +
                       " a link may hold";
        return lesson;
    }
    std::string script;
    if (!percent_decode(encoded, script)) {
        lesson.error = "the key script of the link is not URL-encoded";
        return lesson;
    }
    if (std::string fault = key_script_fault(script); !fault.empty()) {
        lesson.error = std::move(fault);
        return lesson;
    }
    // Set only after every check has passed, so a lesson with an error has an empty script.
    lesson.script = std::move(script);
    return lesson;
}

std::string percent_encode(std::string_view text) {
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (kept) {
            out.push_back(c);
            continue;
        }
        // Where char is signed, a byte from 128 up would be negative and its shift would index
        // outside hex_digits; as unsigned, 0xE9 gives 14 and 9, "%E9".
        const auto byte = static_cast<unsigned char>(c);
        out.push_back('%');
        out.push_back(hex_digits[byte >> 4]);
        out.push_back(hex_digits[byte & 15]);
    }
    return out;
}

std::optional<std::string> lesson_fragment(std::string_view script) {
    std::string encoded = percent_encode(script);
    // Measured after encoding and without the prefix, as lesson_from_fragment does: 21845 escaped
    // bytes make 65535 characters and fit, one more makes 65538 and does not.
    if (encoded.size() > lesson_link_max_chars) return std::nullopt;
    return std::string(lesson_prefix) + encoded;
}

}  // namespace velmarin
