// The library stand-ins give exactly what the standard library gives: the number texts of the
// browser build must be the same texts, character for character.
#include "platform/std_fallbacks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velmarin {
namespace {

using Limits = std::numeric_limits<double>;

// Values where the texts are delicate: powers of two (a lopsided rounding interval), the ends of
// the range, subnormals, halfway cases, the switch between plain and scientific, whole numbers
// past 2^53, and what the program shows (window limits, single-precision limits).
std::vector<double> delicate_values() {
    // clang-format off
    std::vector<double> values = {
        0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.1 + 0.2, 1.0 / 3.0, -2.0 / 3.0, 6.28, -3.2, 3.14159, 100.0, 1e-3,
        1e-4, 1e-5, 1.5e-5, 1.234e-7, 12345678.0, 1e4, 1e5, 1e6, 123456.0, 1234567.0, 1e15, 1e16, 1e21,
        1e22, 1e23, 5e-324, 1e-310, Limits::min(), Limits::max(), Limits::denorm_min() * 3,
        1.2345678901234568e20, 123456789012345678.0, 9007199254740993.0, 9007199254740992.0,
        static_cast<double>(6.28f), static_cast<double>(0.1f), static_cast<double>(-3.2f), 2.5, 0.125,
        1.7976931348623157e308, 4.35, 0.3, 2.675, 1.005, 5e-5, 9.5, 99.5, 999999.5, 0.000123456789,
    };
    // clang-format on
    for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.0, e));
    // The factor -7 adds a sign and a leading digit other than 1 at each of these exponents.
    for (int e = -30; e <= 30; ++e) {
        values.push_back(std::pow(10.0, e));
        values.push_back(-7.0 * std::pow(10.0, e));
    }
    // Bit patterns across the whole range, and values near 1 with short and long digit strings.
    std::mt19937_64 random(20240601);
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    for (int i = 0; i < 3000; ++i) {
        const double x = fallback::bit_cast<double>(random());
        // Patterns with all exponent bits set are infinities or NaNs. They are dropped because the
        // read-back test compares bits, and a NaN's payload need not survive being written as
        // text.
        if (std::isfinite(x)) values.push_back(x);
    }
    // Gives 0 to 99.999 in steps of a thousandth: 4350 becomes 4.35 and 7000 becomes a plain 7.
    for (int i = 0; i < 1000; ++i) values.push_back(static_cast<double>(random() % 100000) / 1000.0);
    return values;
}

// The length comes from result.ptr because to_chars writes no closing zero, and the callers reuse
// their buffers, so the tail of a longer earlier text may still follow.
std::string text_of(const std::array<char, 1024>& buffer, std::to_chars_result result) {
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

TEST(StdFallbacks, ScientificTextEqualsTheLibrarys) {
    std::array<char, 1024> ours{};
    std::array<char, 1024> library{};
    for (const double x : delicate_values()) {
        // Precision counts digits after the point. At 0, 9.5 must carry into a new exponent and
        // give 1e+01. 16 gives 17 significant digits, enough to tell any two doubles apart, and 20
        // goes on into the exact binary value's further digits.
        for (const int precision : {0, 1, 4, 15, 16, 20}) {
            const std::string got = text_of(
                ours, fallback::to_chars_scientific(ours.data(), ours.data() + ours.size(), x, precision));
            const std::string expected =
                text_of(library, std::to_chars(library.data(), library.data() + library.size(), x,
                                               std::chars_format::scientific, precision));
            ASSERT_EQ(got, expected) << "precision " << precision;
        }
    }
}

TEST(StdFallbacks, ShortestTextEqualsTheLibrarys) {
    std::array<char, 1024> ours{};
    std::array<char, 1024> library{};
    std::vector<double> values = delicate_values();
    // The shared list holds finite values only, so the texts for infinity and NaN are checked
    // here.
    values.insert(values.end(), {Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()});
    for (const double x : values) {
        const std::string got =
            text_of(ours, fallback::to_chars_shortest(ours.data(), ours.data() + ours.size(), x));
        const std::string expected =
            text_of(library, std::to_chars(library.data(), library.data() + library.size(), x));
        ASSERT_EQ(got, expected) << expected;
    }
}

TEST(StdFallbacks, ShortestTextReportsTooLittleRoom) {
    // 0.125 needs five characters even in its shortest form, one more than fits.
    std::array<char, 4> small{};
    EXPECT_EQ(fallback::to_chars_shortest(small.data(), small.data() + small.size(), 0.125).ec,
              std::errc::value_too_large);
}

TEST(StdFallbacks, ReadingEqualsTheLibrarys) {
    struct Case {
        std::string_view text;
    };
    // Many cases test where reading stops: "1e" gives 1 and leaves the e, "0x1p3" gives 0 and
    // stops at the x, and "+1" and " 1" match nothing. Others sit on rounding edges:
    // 2.4703282292062327e-324 is just under half the smallest subnormal and rounds to zero, while
    // the same text ending in 8 rounds up to it. 9007199254740993 lies halfway between two doubles
    // and goes to the even one, 9007199254740992.
    const Case cases[] = {
        {"1"},
        {"-1"},
        {"0"},
        {"-0"},
        {"5."},
        {".5"},
        {".5e0"},
        {"1e3"},
        {"1E+3"},
        {"1e-3"},
        {"1e"},
        {"1e+"},
        {"2.5e-3x"},
        {"12.5.3"},
        {"."},
        {""},
        {"-"},
        {"+1"},
        {" 1"},
        {"e5"},
        {"0x1p3"},
        {"1e400"},
        {"-1e400"},
        {"1e-400"},
        {"1e-310"},
        {"4.9e-324"},
        {"2e-324"},
        {"2.4703282292062327e-324"},
        {"2.4703282292062328e-324"},
        {"1.7976931348623157e308"},
        {"1.7976931348623159e308"},
        {"9007199254740993"},
        {"0.1000000000000000055511151231257827"},
        {"123456789012345678901234567890"},
        {"0.000000000000000000000000000000000000000000001e46"},
        {"inf"},
        {"-Infinity"},
        {"nan"},
        {"nan(1)"},
        {"infx"},
        {"6.28e0"},
        {"00012.50e-0001"},
        {"1e999999999999"},
        {"1e-999999999999"},
    };
    for (const Case& c : cases) {
        double ours = 42.0;
        double library = 42.0;
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        const std::from_chars_result got = fallback::from_chars(first, last, ours);
        const std::from_chars_result expected = std::from_chars(first, last, library);
        // Compares how many characters were consumed, which a caller needs to go on reading after
        // the number.
        EXPECT_EQ(got.ptr - first, expected.ptr - first) << c.text;
        EXPECT_EQ(got.ec, expected.ec) << c.text;
        // A NaN equals nothing, itself included, and its bits may differ between readers, so only
        // being NaN is required.
        if (std::isnan(library)) {
            EXPECT_TRUE(std::isnan(ours)) << c.text;
        } else {
            // Comparing bits rather than values tells -0 from 0, which == would treat as equal.
            EXPECT_EQ(fallback::bit_cast<std::uint64_t>(ours), fallback::bit_cast<std::uint64_t>(library))
                << c.text;
        }
    }
    // Every delicate value reads back from its shortest and its 17-digit texts as the library reads it.
    std::array<char, 1024> text{};
    for (const double x : delicate_values()) {
        // -1 is a marker for the shortest text, not a precision; 16 asks for one digit before the
        // point and sixteen after.
        for (const int precision : {-1, 16}) {
            const auto written = precision < 0 ? std::to_chars(text.data(), text.data() + text.size(), x)
                                               : std::to_chars(text.data(), text.data() + text.size(), x,
                                                               std::chars_format::scientific, precision);
            double ours = 0.0;
            double library = 0.0;
            // Reading ends at written.ptr, since the buffer may hold the rest of an earlier text
            // beyond it.
            fallback::from_chars(text.data(), written.ptr, ours);
            std::from_chars(text.data(), written.ptr, library);
            ASSERT_EQ(fallback::bit_cast<std::uint64_t>(ours), fallback::bit_cast<std::uint64_t>(library))
                << std::string_view(text.data(), static_cast<std::size_t>(written.ptr - text.data()));
        }
    }
}

TEST(StdFallbacks, BitCastAndUninitialisedAllocation) {
    // 1.0 has sign 0, a zero fraction and the biased exponent 1023, which is 0x3ff. For -2.0 the
    // exponent is 1024, or 0x400, and the sign bit above it makes 0xc00.
    EXPECT_EQ(fallback::bit_cast<std::uint64_t>(1.0), 0x3ff0'0000'0000'0000u);
    EXPECT_EQ(fallback::bit_cast<double>(std::uint64_t{0xc000'0000'0000'0000u}), -2.0);
    EXPECT_EQ(fallback::bit_cast<std::uint32_t>(0.1f), std::bit_cast<std::uint32_t>(0.1f));
    // The memory starts with indeterminate contents, so the tests write before they read.
    const auto one = fallback::make_unique_for_overwrite<std::uint64_t>();
    *one = 7;
    EXPECT_EQ(*one, 7u);
    // The array form takes an element count, so index 999 is the last one.
    const auto many = fallback::make_unique_for_overwrite<std::uint8_t[]>(1000);
    many[999] = 3;
    EXPECT_EQ(many[999], 3);
}

}  // namespace
}  // namespace velmarin
