// Lesson links: the fragment #keys= with a URL-encoded key script becomes the keys to type.
#include "web/lesson_link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/key_script.h"

namespace velmarin {
namespace {

TEST(LessonLink, DecodesTheFragmentAndReadsItAsAKeyScript) {
    struct Case {
        const char* fragment;
        const char* script;  // the keys expected, in the runner's syntax; nullptr: an error
        const char* error;   // a part of the message
    };
    const Case cases[] = {
        {"", "", ""},
        {"#", "", ""},
        {"#top", "", ""},
        {"#keys=", "", ""},
        {"#keys=aa", "aa", ""},
        {"#keys=aasin%20x%7Bdown%7D6.28%7Besc%7Dt", "aasin x{down}6.28{esc}t", ""},
        {"#keys=aa{esc}", "aa{esc}", ""},  // braces a browser left as they were
        {"#keys=x+1", "x+1", ""},          // a plus is a plus, not a blank
        {"#keys=%25%7B%7B", "%{{", ""},    // an encoded % and an escaped {
        {"#keys=%7b%5ev%7d", "{^v}", ""},  // lower-case hexadecimal
        {"#keys=a%7Bnope%7D", nullptr, "unknown key name {nope}"},
        {"#keys=a%7Besc", nullptr, "unterminated key name {esc"},
        {"#keys=50%", nullptr, "not URL-encoded"},
        {"#keys=%zz", nullptr, "not URL-encoded"},
        {"#keys=%4", nullptr, "not URL-encoded"},
    };
    for (const Case& c : cases) {
        const LessonLink got = lesson_from_fragment(c.fragment);
        if (c.script == nullptr) {
            EXPECT_TRUE(got.script.empty()) << c.fragment;
            EXPECT_NE(got.error.find(c.error), std::string::npos) << c.fragment << ": " << got.error;
        } else {
            EXPECT_EQ(got.error, "") << c.fragment;
            EXPECT_EQ(got.script, c.script) << c.fragment;
        }
    }
}

// A link of any length is refused before it is decoded once it is longer than the limit.
TEST(LessonLink, ALinkTooLongToPlayIsRefused) {
    const std::string longest = std::string(lesson_prefix) + std::string(lesson_link_max_chars, 'a');
    EXPECT_EQ(lesson_from_fragment(longest).error, "");
    EXPECT_EQ(lesson_from_fragment(longest).script.size(), lesson_link_max_chars);
    const LessonLink refused = lesson_from_fragment(longest + "%zz");
    EXPECT_TRUE(refused.script.empty());
    EXPECT_EQ(refused.error, "the lesson is " + std::to_string(lesson_link_max_chars + 3) +
                                 " characters long, more than the " + std::to_string(lesson_link_max_chars) +
                                 " a link may hold");
}

// A script made into a link reads back as the same keys, whatever its characters; only letters,
// digits and - _ . ~ are left as they are, and a link longer than a link may be is not made.
TEST(LessonLink, MakesTheLinkOfAScriptUpToItsLimit) {
    std::string every_character;
    for (char c = ' '; c <= '~'; ++c) every_character += c == '{' ? std::string("{{") : std::string(1, c);
    struct Case {
        std::string script;
        const char* fragment;  // nullptr: not checked, only read back
    };
    const Case cases[] = {
        {"", "#keys="},
        {"aasin(x) {esc}t", "#keys=aasin%28x%29%20%7Besc%7Dt"},
        {"x+1-2.5*'!~_", "#keys=x%2B1-2.5%2A%27%21~_"},
        {"%{{#", "#keys=%25%7B%7B%23"},
        {every_character, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> fragment = lesson_fragment(c.script);
        ASSERT_TRUE(fragment.has_value()) << c.script;
        if (c.fragment != nullptr) {
            EXPECT_EQ(*fragment, c.fragment);
        }
        const std::string encoded = fragment->substr(lesson_prefix.size());
        const std::size_t other =
            encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~%");
        EXPECT_EQ(other, std::string::npos) << encoded;
        const LessonLink read = lesson_from_fragment(*fragment);
        EXPECT_EQ(read.error, "") << c.script;
        EXPECT_EQ(parse_key_script(read.script).keys, parse_key_script(c.script).keys) << c.script;
    }
    // Each ( is three characters in a link, each letter one.
    const std::size_t limit = lesson_link_max_chars;
    EXPECT_TRUE(lesson_fragment(std::string(limit, 'x')).has_value());
    EXPECT_FALSE(lesson_fragment(std::string(limit + 1, 'x')).has_value());
    EXPECT_TRUE(lesson_fragment(std::string(limit / 3, '(')).has_value());
    EXPECT_FALSE(lesson_fragment(std::string(limit / 3 + 1, '(')).has_value());
}

}  // namespace
}  // namespace velmarin
