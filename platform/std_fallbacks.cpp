// The library stand-ins: number texts through the C library's printf and strtod, which both
// round correctly (glibc's and musl's alike), shaped as the C++ library shapes them.
#include "platform/std_fallbacks.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The texts are built by appending to the end: gcc 12 at -O3 warns falsely (-Wrestrict) inside the
// library's insertion at the front, which "x" + s compiles to.
namespace velmarin::fallback {
namespace {

// Enough for "-d.<767 digits>e-308" and for the 309 digits of the largest double written out.
constexpr std::size_t text_room = 800;
constexpr int max_round_trip_digits = 17;

std::to_chars_result copy_out(char* first, char* last, std::string_view text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

// Infinities and NaN as the C++ library writes them.
std::string_view non_finite(double x) {
    if (std::isnan(x)) return std::signbit(x) ? "-nan" : "nan";
    return x < 0 ? "-inf" : "inf";
}

std::string printed(const char* format, int precision, double x) {
    std::array<char, text_room> buffer{};
    const int n = std::snprintf(buffer.data(), buffer.size(), format, precision, x);
    return std::string(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

// A decimal: value = digits x 10^exponent, digits without sign or point.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Reads printf's "d.ddde+XX" of a positive value.
Decimal from_scientific(std::string_view text) {
    Decimal d;
    const std::size_t e_at = text.find('e');
    for (std::size_t i = 0; i < e_at; ++i) {
        if (text[i] != '.') d.digits.push_back(text[i]);
    }
    const int power = std::atoi(std::string(text.substr(e_at + 1)).c_str());
    d.exponent = power - static_cast<int>(d.digits.size()) + 1;
    return d;
}

double value_of(const Decimal& d) {
    std::string text = d.digits;
    text.push_back('e');
    text += std::to_string(d.exponent);
    return std::strtod(text.c_str(), nullptr);
}

// One unit more or less in the last digit; a borrow out of a lone leading 1 shortens the digits
// (10 - 1 = 9), a carry lengthens them (99 + 1 = 100, which is 10 with the exponent one up).
Decimal step(Decimal d, int direction) {
    std::size_t i = d.digits.size();
    if (direction > 0) {
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
        } else {
            ++d.digits[i - 1];
        }
        while (d.digits.size() > 1 && d.digits.back() == '0') {
            d.digits.pop_back();
            ++d.exponent;
        }
    } else {
        while (i > 0 && d.digits[i - 1] == '0') d.digits[--i] = '9';
        if (i > 0) --d.digits[i - 1];
        if (d.digits.size() > 1 && d.digits.front() == '0') d.digits.erase(0, 1);
    }
    return d;
}

// The fewest digits that read back as x (positive, finite), and of those the nearest to x: the
// correctly rounded decimal of each length, or the one beside it on x's other side when the
// rounded one falls just outside x's interval (at a power of two the interval is lopsided).
Decimal shortest_decimal(double x) {
    for (int digits = 1; digits < max_round_trip_digits; ++digits) {
        const Decimal nearest = from_scientific(printed("%.*e", digits - 1, x));
        const double back = value_of(nearest);
        if (back == x) return nearest;
        const Decimal other = step(nearest, back > x ? -1 : 1);
        if (other.digits.size() == nearest.digits.size() && value_of(other) == x) return other;
    }
    return from_scientific(printed("%.*e", max_round_trip_digits - 1, x));
}

std::string exponent_suffix(int power) {
    std::string text = power < 0 ? "e-" : "e+";
    const int magnitude = power < 0 ? -power : power;
    if (magnitude < 10) text.push_back('0');
    text += std::to_string(magnitude);
    return text;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool starts_with_word(const char* first, const char* last, std::string_view word) {
    if (static_cast<std::size_t>(last - first) < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = first[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
    }
    return true;
}

}  // namespace

std::to_chars_result to_chars_scientific(char* first, char* last, double x, int precision) {
    if (!std::isfinite(x)) return copy_out(first, last, non_finite(x));
    return copy_out(first, last, printed("%.*e", precision, x));
}

// The choice between plain and scientific is the C++ library's: plain while the exponent of the
// last digit lies from -(digits + 3) to 5 (from -3 to 4 for a single digit), where plain is no
// longer; a plain whole number is written with its exact digits.
std::to_chars_result to_chars_shortest(char* first, char* last, double x) {
    if (!std::isfinite(x)) return copy_out(first, last, non_finite(x));
    std::string text = std::signbit(x) ? "-" : "";
    if (x == 0.0) {
        text.push_back('0');
        return copy_out(first, last, text);
    }
    const Decimal d = shortest_decimal(std::fabs(x));
    const int count = static_cast<int>(d.digits.size());
    const int lowest_plain = count == 1 ? -3 : -(count + 3);
    const int highest_plain = count == 1 ? 4 : 5;
    const int before_point = count + d.exponent;
    if (d.exponent < lowest_plain || d.exponent > highest_plain) {
        text.push_back(d.digits.front());
        if (count > 1) {
            text.push_back('.');
            text.append(d.digits, 1);
        }
        text += exponent_suffix(d.exponent + count - 1);
    } else if (d.exponent >= 0) {
        text += printed("%.*f", 0, std::fabs(x));
    } else if (before_point > 0) {
        const auto split = static_cast<std::size_t>(before_point);
        text.append(d.digits, 0, split);
        text.push_back('.');
        text.append(d.digits, split);
    } else {
        text += "0.";
        text.append(static_cast<std::size_t>(-before_point), '0');
        text += d.digits;
    }
    return copy_out(first, last, text);
}

std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) ++at;
    // Infinity and NaN, in any case; "nan(chars)" as well.
    if (starts_with_word(at, last, "inf")) {
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {at + (starts_with_word(at, last, "infinity") ? 8 : 3), std::errc{}};
    }
    if (starts_with_word(at, last, "nan")) {
        const char* end = at + 3;
        if (end != last && *end == '(') {
            const char* close = end + 1;
            while (close != last && (is_digit(*close) || *close == '_' || (*close >= 'a' && *close <= 'z') ||
                                     (*close >= 'A' && *close <= 'Z'))) {
                ++close;
            }
            if (close != last && *close == ')') end = close + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {end, std::errc{}};
    }
    // Digits with at most one point, at least one digit, then an exponent that counts only when
    // a digit follows its letter and sign.
    const char* end = at;
    bool nonzero = false;
    int digits = 0;
    const auto take_digits = [&] {
        for (; end != last && is_digit(*end); ++end) {
            nonzero = nonzero || *end != '0';
            ++digits;
        }
    };
    take_digits();
    if (end != last && *end == '.') {
        ++end;
        take_digits();
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (end != last && (*end == 'e' || *end == 'E')) {
        const char* exponent = end + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        if (exponent != last && is_digit(*exponent)) {
            end = exponent;
            while (end != last && is_digit(*end)) ++end;
        }
    }
    const std::string text(first, end);
    const double read = std::strtod(text.c_str(), nullptr);
    if (std::isinf(read) || (read == 0.0 && nonzero)) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc{}};
}

}  // namespace velmarin::fallback
