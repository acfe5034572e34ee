// Lesson links: the fragment #keys= with a URL-encoded key script becomes the keys to type.
#include "web/lesson_link.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace velmarin
