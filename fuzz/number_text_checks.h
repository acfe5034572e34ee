// The number-text fuzzer's check, on any input: text_value reads any text as the C library reads
// the same number; number_text shows a double to 16 digits and a single exactly; each
// print_formatted field is exactly as long as its format, or the overflow form where it must be.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/fuzz_verdict.h"
#include "platform/number_text.h"
#include "platform/virtual_screen.h"

namespace velmarin {
namespace number_fuzz {

// Texts made only of these characters mean the same to text_value and to strtod, once the
// exponent letters D and d read as e.
inline bool plain_number_text(std::string_view s) {
    return s.find_first_not_of("0123456789.+-eEdD \t") == std::string_view::npos;
}

inline std::string check_text_value(std::string_view s) {
    const double value = text_value(s);
    if (value == 0 && std::signbit(value)) return fault_text("text_value gave a negative zero", s, value);
    if (!plain_number_text(s)) return {};
    std::string c_text(s);
    for (char& c : c_text) {
        if (c == 'd' || c == 'D') c = 'e';
    }
    const double expected = std::strtod(c_text.c_str(), nullptr);
    if (value != expected) return fault_text("text_value differs from strtod", s, expected);
    return {};
}

// Half a unit of the last place a field shows: its places after the point, times 10^exponent.
inline double half_unit(std::string_view field) {
    const std::size_t point = field.find('.');
    const std::size_t e = field.find('E');
    const auto places = static_cast<int>((e == std::string_view::npos ? field.size() : e) - point - 1);
    const int exponent =
        e == std::string_view::npos ? 0 : std::atoi(std::string(field.substr(e + 1)).c_str());
    return 0.5 * std::pow(10.0, exponent - places);
}

// A field shows x to its last place: it reads back within half a unit of that place (and a hair
// more, for the 16 digits the field is rounded from).
inline bool reads_back(std::string_view field, double x) {
    return std::fabs(text_value(field) - x) <= half_unit(field) * (1 + 1e-6);
}

// '9' stands for any digit, 's' for a sign; every other character stands for itself.
inline bool has_shape(std::string_view text, std::string_view shape) {
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char want = shape[i];
        const char got = text[i];
        const bool ok = want == '9'   ? got >= '0' && got <= '9'
                        : want == 's' ? got == '+' || got == '-'
                                      : got == want;
        if (!ok) return false;
    }
    return true;
}

// "###.####": blanks, an optional minus just before the digits, the point and four decimals.
inline bool fixed_shape(std::string_view t) {
    constexpr std::size_t point = 3;
    if (t.size() != 8 || t[point] != '.') return false;
    std::size_t i = t.find_first_not_of(' ');
    if (i >= point) return false;
    if (t[i] == '-') ++i;
    if (i >= point) return false;
    for (; i < t.size(); ++i) {
        if (i != point && (t[i] < '0' || t[i] > '9')) return false;
    }
    return true;
}

inline std::string check_fields(double x) {
    const std::string own = number_text(x);
    std::string overflow = "%";
    overflow.append(own, own[0] == ' ' ? 1 : 0);
    overflow.push_back(' ');
    const double size = std::fabs(x);

    const std::string fixed = formatted_text("###.####", x);
    if (fixed == overflow) {
        // Only what rounds to a fourth place before the point (or an infinity, or NaN) overflows;
        // the 16 digits it is rounded from blur the edge by a few units of the 16th digit.
        constexpr double edge = 1 - 1e-14;
        const bool must = !std::isfinite(x) || x >= 999.99995 * edge || x <= -99.99995 * edge;
        if (!must) return fault_text("###.#### overflowed", fixed, x);
    } else if (!fixed_shape(fixed)) {
        return fault_text("###.#### has the wrong shape", fixed, x);
    } else if (!reads_back(fixed, x)) {
        return fault_text("###.#### does not show its value", fixed, x);
    }

    struct Scientific {
        const char* format;
        const char* positive_shape;
        const char* negative_shape;  // no non-zero digit before the point
    };
    constexpr std::array<Scientific, 2> scientific{{
        {"-#.####^^^^", " 9.9999Es99", "-0.9999Es99"},
        {"-#.##^^^^", " 9.99Es99", "-0.99Es99"},
    }};
    for (const Scientific& f : scientific) {
        const std::string text = formatted_text(f.format, x);
        if (text == overflow) {
            // Only exponents beyond two digits overflow (a negative value's exponent is one larger).
            const bool must = !std::isfinite(x) || size >= 9.9e98 || (size != 0 && size < 1.01e-99);
            if (!must) return fault_text("scientific field overflowed", text, x);
        } else if (!has_shape(text, x < 0 ? f.negative_shape : f.positive_shape)) {
            return fault_text("scientific field has the wrong shape", text, x);
        } else if (!reads_back(text, x)) {
            return fault_text("scientific field does not show its value", text, x);
        }
    }
    return {};
}

inline std::string check_number_text(double x) {
    const std::string text = number_text(x);
    if (text.empty() || (text[0] != ' ' && text[0] != '-')) return fault_text("no sign position", text, x);
    if (!std::isfinite(x)) return {};
    if ((text[0] == '-') != (x < 0)) return fault_text("number_text has the wrong sign", text, x);
    const double back = text_value(text);
    // The largest doubles round up, to 16 digits, past the largest double: they read as infinity.
    if (std::isinf(back) && std::fabs(x) > 1.797693134862315e308) return {};
    // 16 significant digits: within half a unit of the 16th digit of x (and the rounding of the
    // reading), or the spacing of the smallest doubles for the subnormal ones.
    const double tolerance = 6.25e-16 * std::fabs(x) + std::numeric_limits<double>::denorm_min();
    if (std::fabs(back - x) > tolerance) return fault_text("number_text does not show its value", text, x);
    return {};
}

// A single's exact value needs at most 9 significant digits to be told from its neighbours.
inline std::string check_single_text(float f) {
    const std::string text = number_text(f);
    if (std::isfinite(f) && static_cast<float>(text_value(text)) != f) {
        return fault_text("single-precision text does not read back", text, f);
    }
    return {};
}

// The same texts printed at any place of any mode: wrapping past column 80 and scrolling below
// row 25 stay inside the screen.
inline void print_anywhere(const std::uint8_t* data, double x) {
    constexpr std::array<int, 3> modes{0, 2, 9};
    VirtualScreen screen;
    screen.set_mode(modes[data[0] % modes.size()]);
    screen.move_cursor(1 + data[1] % 25, 1 + data[2] % 80);
    screen.print_number(x);
    for (const char* format : {"###.####", "-#.####^^^^", "-#.##^^^^"}) screen.print_formatted(format, x);
}

}  // namespace number_fuzz

// The input read as text, and its first bytes read as a double and as a single.
inline FuzzVerdict check_number_input(const std::uint8_t* data, std::size_t size) {
    using namespace number_fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::string fault = check_text_value(text); !fault.empty()) return {false, fault};
    if (size < sizeof(double)) return {};

    double x = 0;
    std::memcpy(&x, data, sizeof x);
    float f = 0;
    std::memcpy(&f, data, sizeof f);
    // Also the value the bytes spell, as a student would type it.
    for (const double value : {x, static_cast<double>(f), text_value(text)}) {
        if (std::string fault = check_number_text(value); !fault.empty()) return {false, fault};
        if (std::string fault = check_fields(value); !fault.empty()) return {false, fault};
    }
    if (std::string fault = check_single_text(f); !fault.empty()) return {false, fault};
    print_anywhere(data, x);
    return {};
}

}  // namespace velmarin
