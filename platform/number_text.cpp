// The decimal text of numbers: the free-form text of print_number, the three fixed fields of
// print_formatted, and the reading of numbers the user types.
#include "platform/number_text.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "platform/std_fallbacks.h"

// The texts are built by appending to the end: gcc 12 at -O3 warns falsely (-Wrestrict) inside the
// library's insertion at the front, which "x" + s and assigning a literal compile to.
namespace velmarin {
namespace {

// A number shows at most this many significant digits.
constexpr int kMaxDigits = 16;
// Plain notation for a number with digits left of the point: digits and point, after the sign.
constexpr std::size_t kMaxPlainWidth = 17;
// Plain notation for a number below one: at most this many places after the point.
constexpr int kMaxFractionPlaces = 16;
// "###.####": three positions before the point (the minus sign takes one), four after.
constexpr int kFixedIntegerPositions = 3;
constexpr int kFixedDecimals = 4;
// The scientific fields show a two-digit exponent.
constexpr int kMaxFieldExponent = 99;
// Significant digits of "-#.####^^^^" and "-#.##^^^^" for a value that is not negative.
constexpr int kLongMantissaDigits = 5;
constexpr int kShortMantissaDigits = 3;

// A finite number as its sign, its significant digits without trailing zeros, and the power of
// ten of its first digit (value = d1.d2d3... x 10^exponent). Zero has no digits.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// A finite value rounded to kMaxDigits significant digits, correctly from its exact binary value.
DecimalDigits decimal_digits(double x) {
    DecimalDigits d;
    d.negative = std::signbit(x) && x != 0.0;
    std::array<char, 40> buffer{};
    // Scientific with 15 digits after the point: "d.ddddddddddddddde+XX".
    const auto result =
        to_chars_scientific(buffer.data(), buffer.data() + buffer.size(), std::fabs(x), kMaxDigits - 1);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e_at = text.find('e');
    for (std::size_t i = 0; i < e_at; ++i) {
        if (text[i] != '.') d.digits.push_back(text[i]);
    }
    int exponent = 0;
    for (std::size_t i = e_at + 2; i < text.size(); ++i) exponent = exponent * 10 + (text[i] - '0');
    d.exponent = text[e_at + 1] == '-' ? -exponent : exponent;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d = DecimalDigits{};
    return d;
}

// Keeps the first `keep` significant digits, rounding half up on the next one (a decimal rounding
// of the digits shown, not of the binary value). A carry out of the first digit raises the exponent.
DecimalDigits round_digits(DecimalDigits d, int keep) {
    if (d.digits.empty() || keep >= static_cast<int>(d.digits.size())) return d;
    if (keep < 0) return DecimalDigits{d.negative, "", 0};
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
    return d;
}

// The digit of d standing at position i (0 is the first significant digit); zeros beyond the ends.
char digit_at(const DecimalDigits& d, int i) {
    if (i < 0 || i >= static_cast<int>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(i)];
}

// E, the exponent's sign and at least two digits.
std::string exponent_text(int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    std::string text = exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) text.push_back('0');
    text += std::to_string(magnitude);
    return text;
}

// Infinities and NaN: short words that cannot be taken for a number.
std::string non_finite_text(double x) {
    if (std::isnan(x)) return " nan";
    return x < 0 ? "-inf" : " inf";
}

// What print_formatted writes when the value does not fit its field: a percent sign, the number's
// own text without its blank, and one blank.
std::string overflow_text(double x) {
    const std::string number = number_text(x);
    std::string text = "%";
    text.append(number, number.starts_with(' ') ? 1 : 0);
    text.push_back(' ');
    return text;
}

// "###.####": four decimals, right-aligned in 8 characters, a leading 0 before the point.
std::string fixed_field_text(double x) {
    DecimalDigits d = decimal_digits(x);
    // Digits before the point, then the four decimals.
    d = round_digits(d, d.exponent + 1 + kFixedDecimals);
    const int before_point = d.digits.empty() ? 0 : d.exponent + 1;
    std::string integer_part;
    for (int i = 0; i < before_point; ++i) integer_part.push_back(digit_at(d, i));
    if (integer_part.empty()) integer_part.push_back('0');
    const int sign_width = d.negative ? 1 : 0;
    if (sign_width + static_cast<int>(integer_part.size()) > kFixedIntegerPositions) return overflow_text(x);

    std::string text(static_cast<std::size_t>(kFixedIntegerPositions - sign_width) - integer_part.size(),
                     ' ');
    if (d.negative) text.push_back('-');
    text += integer_part;
    text.push_back('.');
    for (int place = 1; place <= kFixedDecimals; ++place)
        text.push_back(digit_at(d, before_point - 1 + place));
    return text;
}

// "-#.####^^^^" (five significant digits) and "-#.##^^^^" (three). A negative value is written as
// a minus, 0, the point and one digit fewer, with the exponent one larger.
std::string scientific_field_text(double x, int mantissa_digits) {
    const DecimalDigits exact = decimal_digits(x);
    std::string text;
    if (exact.digits.empty()) {
        text += " 0.";
        text.append(static_cast<std::size_t>(mantissa_digits - 1), '0');
        text += "E+00";
        return text;
    }

    int exponent = 0;
    if (exact.negative) {
        const DecimalDigits d = round_digits(exact, mantissa_digits - 1);
        exponent = d.exponent + 1;
        text += "-0.";
        for (int i = 0; i < mantissa_digits - 1; ++i) text.push_back(digit_at(d, i));
    } else {
        const DecimalDigits d = round_digits(exact, mantissa_digits);
        exponent = d.exponent;
        text.push_back(' ');
        text.push_back(digit_at(d, 0));
        text.push_back('.');
        for (int i = 1; i < mantissa_digits; ++i) text.push_back(digit_at(d, i));
    }
    if (exponent > kMaxFieldExponent || exponent < -kMaxFieldExponent) return overflow_text(x);
    text += exponent_text(exponent);
    return text;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string number_text(double x) {
    if (!std::isfinite(x)) return non_finite_text(x);
    const DecimalDigits d = decimal_digits(x);
    if (d.digits.empty()) return " 0";

    std::string text(1, d.negative ? '-' : ' ');
    const int count = static_cast<int>(d.digits.size());
    const int before_point = d.exponent + 1;  // digits left of the point; 0 or less below one

    if (before_point >= count) {
        // A whole number: the digits and the zeros up to the point.
        if (static_cast<std::size_t>(before_point) <= kMaxPlainWidth) {
            text += d.digits;
            text.append(static_cast<std::size_t>(before_point - count), '0');
            return text;
        }
    } else if (before_point >= 1) {
        // The point falls inside the digits.
        if (d.digits.size() + 1 <= kMaxPlainWidth) {
            const auto split = static_cast<std::size_t>(before_point);
            text.append(d.digits, 0, split);
            text.push_back('.');
            text.append(d.digits, split);
            return text;
        }
    } else if (count - before_point <= kMaxFractionPlaces) {
        // Every digit lies after the point: no leading 0.
        text.push_back('.');
        text.append(static_cast<std::size_t>(-before_point), '0');
        text += d.digits;
        return text;
    }

    text.push_back(d.digits.front());
    if (count > 1) {
        text.push_back('.');
        text.append(d.digits, 1);
    }
    text += exponent_text(d.exponent);
    return text;
}

// The exact double of a single value, so its full stored digits show.
std::string number_text(float x) {
    return number_text(static_cast<double>(x));
}

std::string formatted_text(std::string_view format, double x) {
    if (format == "###.####") return std::isfinite(x) ? fixed_field_text(x) : overflow_text(x);
    if (format == "-#.####^^^^") {
        return std::isfinite(x) ? scientific_field_text(x, kLongMantissaDigits) : overflow_text(x);
    }
    if (format == "-#.##^^^^") {
        return std::isfinite(x) ? scientific_field_text(x, kShortMantissaDigits) : overflow_text(x);
    }
    // The program uses no other format; show the number as print_number would.
    return number_text(x);
}

double text_value(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }

    // The mantissa, copied as digits and at most one point; the order of magnitude of its first
    // non-zero digit tells an overflow from an underflow when the value is out of range.
    std::string clean;
    int mantissa_digits = 0;
    int integer_digits = 0;          // digits before the point, leading zeros not counted
    int leading_fraction_zeros = 0;  // zeros after the point before the first non-zero digit
    bool seen_point = false;
    bool seen_nonzero = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (is_digit(c)) {
            ++mantissa_digits;
            if (c != '0') seen_nonzero = true;
            if (!seen_point && seen_nonzero) ++integer_digits;
            if (seen_point && !seen_nonzero) ++leading_fraction_zeros;
            clean.push_back(c);
        } else if (c == '.' && !seen_point) {
            seen_point = true;
            clean.push_back(c);
        } else {
            break;
        }
    }
    if (!seen_nonzero) return 0.0;  // no digits, or only zeros

    // The exponent counts only when at least one digit follows the letter and its sign. Its
    // magnitude is capped where the value is out of range in any case, so it never overflows.
    long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool exponent_negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exponent_negative = s[j] == '-';
            ++j;
        }
        const long cap = 400L + mantissa_digits;
        for (; j < s.size() && is_digit(s[j]); ++j) {
            exponent = exponent * 10 + (s[j] - '0');
            if (exponent > cap) exponent = cap;
        }
        if (exponent_negative) exponent = -exponent;
    }
    clean.push_back('e');
    clean += std::to_string(exponent);

    double magnitude = 0.0;
    const auto result = velmarin::from_chars(clean.data(), clean.data() + clean.size(), magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        const long order = (integer_digits > 0 ? integer_digits : -leading_fraction_zeros) + exponent;
        magnitude = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (magnitude == 0.0) return 0.0;  // no negative zero
    return negative ? -magnitude : magnitude;
}

}  // namespace velmarin
