// Quoted bytes as the trace and the runner's messages show them: one line of printable ASCII,
// and long excerpts of what was typed cut short with their length.
#include "platform/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace velmarin {
namespace {

TEST(QuotedText, EveryByteOutsidePrintableAsciiIsEscaped) {
    struct Case {
        std::string bytes;
        std::string shown;
    } const cases[] = {
        {"plain text ~ {}", "plain text ~ {}"},
        {"say \"a\\b\"", "say \\\"a\\\\b\\\""},
        {std::string("n\0l", 3), "n\\0l"},
        {"\n\r\t", "\\n\\r\\t"},
        {"\x01\x1b\x1f", "\\x01\\x1b\\x1f"},
        {"\x7f\x80\xff", "\\x7f\\x80\\xff"},
        {"\xc3\xa9t\xc3\xa9", "\\xc3\\xa9t\\xc3\\xa9"},  // UTF-8 bytes one by one
    };
    for (const Case& c : cases) EXPECT_EQ(escaped(c.bytes), c.shown) << c.shown;
}

TEST(QuotedText, LongExcerptsAreCutAndSayHowLongTheyWere) {
    const std::string forty(excerpt_bytes, 'a');
    std::string forty_escaped;
    for (std::size_t i = 0; i < excerpt_bytes; ++i) forty_escaped += "\\x01";
    struct Case {
        std::string typed;
        std::string shown;
    } const cases[] = {
        {"home", "home}"},
        {forty, forty + "}"},
        {forty + "b", forty + "...}, 41 characters long"},
        // the first 40 bytes typed, each escaped
        {std::string(10'000'000, '\x01'), forty_escaped + "...}, 10000000 characters long"},
    };
    for (const Case& c : cases) EXPECT_EQ(excerpt(c.typed, "}"), c.shown) << c.typed.size();
    EXPECT_EQ(excerpt("a\tb"), "a\\tb");
}

}  // namespace
}  // namespace velmarin
