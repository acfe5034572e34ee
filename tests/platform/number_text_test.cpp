// Number texts: the free-form text of a number, the three print_formatted fields, and the
// reading of typed numbers.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace velmarin {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct TextCase {
    double x;
    std::string_view expected;
};

TEST(NumberText, SignDigitsAndNotation) {
    const TextCase cases[] = {
        {0.0, " 0"},
        {-0.0, " 0"},
        {0.5, " .5"},
        {-2.0, "-2"},
        {1000.0, " 1000"},
        {0.001, " .001"},
        {-1e-5, "-.00001"},
        {12.5, " 12.5"},
        {1e20, " 1E+20"},
        {2.5e-20, " 2.5E-20"},
        {1.0 / 3.0, " .3333333333333333"},
        {-2.0 / 3.0, "-.6666666666666666"},
        // Sixteen digits hide the binary noise of a sum.
        {0.1 + 0.2, " .3"},
        // After the sign, a plain text takes at most 17 characters.
        {1e15, " 1000000000000000"},
        {-1234567890123456.0, "-1234567890123456"},
        {1e16, " 10000000000000000"},
        {1e17, " 1E+17"},
        {123456789012345678.0, " 1.234567890123457E+17"},
        // With a point inside the digits, 16 digits and the point fill the 17 characters.
        {12345678901234.5, " 12345678901234.5"},
        {4.0 / 3.0, " 1.333333333333333"},
        // Below one, at most 16 places after the point.
        {1e-16, " .0000000000000001"},
        {1e-17, " 1E-17"},
        {1.5e-16, " 1.5E-16"},
        // Three-digit exponents are written whole.
        {1e300, " 1E+300"},
        {-1e-300, "-1E-300"},
        {5e-324, " 4.940656458412465E-324"},
        {kInf, " inf"},
        {-kInf, "-inf"},
        {kNan, " nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(number_text(c.x), c.expected) << "x = " << c.x;
}

TEST(NumberText, SingleValueShowsItsStoredDigits) {
    EXPECT_EQ(number_text(0.1f), " .1000000014901161");
    EXPECT_EQ(number_text(-1.5f), "-1.5");
    EXPECT_EQ(number_text(0.0f), " 0");
}

struct FormatCase {
    std::string_view format;
    double x;
    std::string_view expected;
};

TEST(FormattedText, FixedFourDecimals) {
    const FormatCase cases[] = {
        {"###.####", 0.0, "  0.0000"},
        {"###.####", 1.0, "  1.0000"},
        {"###.####", 0.5, "  0.5000"},
        {"###.####", -0.5, " -0.5000"},
        {"###.####", -10.0, "-10.0000"},
        {"###.####", 12.34567, " 12.3457"},
        {"###.####", 999.9999, "999.9999"},
        {"###.####", -99.9999, "-99.9999"},
        {"###.####", 1e-20, "  0.0000"},
        {"###.####", -0.00001, " -0.0000"},
        // Half up on the digits of the text: 2.00005 is stored a little below, its text is not.
        {"###.####", 2.00005, "  2.0001"},
        {"###.####", 0.99995, "  1.0000"},
        // Too wide for 8 characters, also when rounding carries into a new digit.
        {"###.####", 1000.0, "%1000 "},
        {"###.####", -100.0, "%-100 "},
        {"###.####", 999.99995, "%999.99995 "},
        {"###.####", -99.99995, "%-99.99995 "},
        {"###.####", 1e20, "%1E+20 "},
        {"###.####", kInf, "%inf "},
        {"###.####", -kInf, "%-inf "},
        {"###.####", kNan, "%nan "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatted_text(c.format, c.x), c.expected) << "x = " << c.x;
}

TEST(FormattedText, Scientific) {
    const FormatCase cases[] = {
        {"-#.####^^^^", 1.5, " 1.5000E+00"},
        {"-#.####^^^^", -1.5, "-0.1500E+01"},
        {"-#.####^^^^", 0.0, " 0.0000E+00"},
        {"-#.####^^^^", -0.0, " 0.0000E+00"},
        {"-#.####^^^^", 123456.0, " 1.2346E+05"},
        {"-#.####^^^^", -0.001, "-0.1000E-02"},
        {"-#.####^^^^", static_cast<double>(0.1f), " 1.0000E-01"},
        {"-#.####^^^^", 9.99995, " 1.0000E+01"},
        {"-#.####^^^^", -9.9996, "-0.1000E+02"},
        {"-#.####^^^^", 1e99, " 1.0000E+99"},
        {"-#.####^^^^", -1e-100, "-0.1000E-99"},
        // Exponents beyond two digits take the overflow form.
        {"-#.####^^^^", 1e100, "%1E+100 "},
        {"-#.####^^^^", 1e-100, "%1E-100 "},
        {"-#.####^^^^", -1e99, "%-1E+99 "},
        {"-#.####^^^^", kInf, "%inf "},
        {"-#.####^^^^", kNan, "%nan "},
        // The integral of x from 0 to 1 and from 1 to 0, summed in single precision.
        {"-#.##^^^^", static_cast<double>(static_cast<float>(641.0 / 1280.0)), " 5.01E-01"},
        {"-#.##^^^^", static_cast<double>(static_cast<float>(-639.0 / 1280.0)), "-0.50E+00"},
        {"-#.##^^^^", static_cast<double>(0.99999994f), " 1.00E+00"},
        {"-#.##^^^^", 0.0, " 0.00E+00"},
        {"-#.##^^^^", -kInf, "%-inf "},
        // A format the program does not use shows the number's own text.
        {"##", 2.5, " 2.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatted_text(c.format, c.x), c.expected) << c.format << " x = " << c.x;
    }
}

struct ValueCase {
    std::string_view text;
    double expected;
};

TEST(TextValue, ReadsTheNumberAtTheStart) {
    const ValueCase cases[] = {
        {"  -1.5e2abc", -150.0},
        {"abc", 0.0},
        {"", 0.0},
        {"pi", 0.0},
        {"2x", 2.0},
        {".5", 0.5},
        {"-.5e1", -5.0},
        {"+4", 4.0},
        {"\t 3", 3.0},
        {"5.", 5.0},
        {"1.2.3", 1.2},
        {"1 2", 1.0},
        {"- 1", 0.0},
        {".", 0.0},
        {"+", 0.0},
        {".e5", 0.0},
        // Exponent letters E, e, D and d; a letter without digits after it is not an exponent.
        {"1.5E2", 150.0},
        {"1.5e+2", 150.0},
        {"1.5d2", 150.0},
        {"1.5D-2", 0.015},
        {"2.5e-2", 0.025},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1e-x", 1.0},
        {"1e5x", 100000.0},
        // Correctly rounded decimal reading.
        {"0.1", 0.1},
        {"12345678901234567890", 12345678901234567890.0},
        {"0.000001e306", 1e300},
        // Out of range either way.
        {"1e999", kInf},
        {"-1e999", -kInf},
        {"1e99999999999999999999", kInf},
        {"0.001e310", 1e307},
        {"1e-999", 0.0},
        {"1000e-330", 0.0},
        {"0e999999", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(text_value(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextValue, NoNegativeZeroAndNoReadingPastTheView) {
    EXPECT_FALSE(std::signbit(text_value("-0")));
    EXPECT_FALSE(std::signbit(text_value("-1e-999")));
    const std::string_view digits = "12345";
    EXPECT_EQ(text_value(digits.substr(0, 2)), 12.0);
    const std::string_view exponent = "1e5";
    EXPECT_EQ(text_value(exponent.substr(0, 2)), 1.0);
}

}  // namespace
}  // namespace velmarin
