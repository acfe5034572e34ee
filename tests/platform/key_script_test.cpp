// Key scripts: characters, named special keys, {{, and the faults that name what is wrong.
#include "platform/key_script.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_file.h"
#include "platform/named_keys.h"

namespace velmarin {
namespace {

using Keys = std::vector<std::string>;

struct ScriptCase {
    std::string_view script;
    Keys keys;
};

TEST(KeyScript, EveryCharacterOrNameIsOneKey) {
    const ScriptCase cases[] = {
        {"", {}},
        {"ab", {"a", "b"}},
        {"x 1", {"x", " ", "1"}},
        {"{enter}{esc}{bs}", {"\r", "\x1b", "\b"}},
        {"{^g}{^t}{^v}", {"\x07", "\x14", "\x16"}},
        {"{up}{down}{left}{right}",
         {std::string("\0H", 2), std::string("\0P", 2), std::string("\0K", 2), std::string("\0M", 2)}},
        {"{ins}{del}", {std::string("\0R", 2), std::string("\0S", 2)}},
        {"{{", {"{"}},
        {"{{up}", {"{", "u", "p", "}"}},
        {"}", {"}"}},
        {"q{esc}q", {"q", "\x1b", "q"}},
    };
    for (const auto& c : cases) {
        const KeyScript parsed = parse_key_script(c.script);
        EXPECT_EQ(parsed.error, "") << c.script;
        EXPECT_EQ(parsed.keys, c.keys) << c.script;
        // Cut where key_length says, the script falls apart into the same keys, one a piece.
        Keys pieces;
        for (std::size_t at = 0; at < c.script.size(); at += key_length(c.script, at)) {
            const KeyScript piece = parse_key_script(c.script.substr(at, key_length(c.script, at)));
            ASSERT_EQ(piece.keys.size(), 1u) << c.script << " at " << at;
            pieces.push_back(piece.keys[0]);
        }
        EXPECT_EQ(pieces, c.keys) << c.script;
        Keys one_by_one;  // as a lesson hands them out
        for (std::size_t at = 0; at < c.script.size();) {
            ScriptKey key = key_at(c.script, at);
            ASSERT_GT(key.next, at) << c.script;
            one_by_one.push_back(std::move(key.key));
            at = key.next;
        }
        EXPECT_EQ(one_by_one, c.keys) << c.script;
    }
}

struct FaultCase {
    std::string_view script;
    std::string_view named;  // the complaint must quote this
};

TEST(KeyScript, FaultsNameTheKey) {
    const FaultCase cases[] = {
        {"a{home}b", "{home}"}, {"{Enter}", "{Enter}"},  // names are lower case
        {"{}", "{}"},           {"ab{up", "{up"},       {"{", "{"},
    };
    for (const auto& c : cases) {
        const KeyScript parsed = parse_key_script(c.script);
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << c.script << ": " << parsed.error;
        EXPECT_TRUE(parsed.keys.empty()) << c.script;
        const std::size_t at = c.script.find('{');
        EXPECT_EQ(key_at(c.script, at).key, "") << c.script;
        EXPECT_EQ(key_at(c.script, at).next, c.script.size()) << c.script;
    }
    // An unclosed name runs to the end of the script, so a piece never ends inside it.
    EXPECT_EQ(key_length("ab{up", 2), 3u);
    EXPECT_EQ(key_length("{", 0), 1u);
}

// A fault never echoes more than the first 40 characters of a name, escaped, however long the
// name or whatever it holds; key_script_fault finds the same fault without building the keys.
TEST(KeyScript, FaultsShowAShortEscapedExcerpt) {
    const std::string long_name(1'000'000, 'a');
    const FaultCase cases[] = {
        {"a{home}b", "unknown key name {home}"},
        {"ab{up", "unterminated key name {up"},
        {"{a\x01\x1b[2Jb}", "unknown key name {a\\x01\\x1b[2Jb}"},
        {"{tab\there}", "unknown key name {tab\\there}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_key_script(c.script).error, c.named) << c.named;
        EXPECT_EQ(key_script_fault(c.script), c.named) << c.named;
    }
    const std::string shown = std::string(40, 'a') + "...";
    EXPECT_EQ(key_script_fault("x{" + long_name + "}"),
              "unknown key name {" + shown + "}, 1000000 characters long");
    EXPECT_EQ(key_script_fault("x{" + long_name),
              "unterminated key name {" + shown + ", 1000000 characters long");
    EXPECT_EQ(key_script_fault("ab{{{enter}{up}{del}c"), "");
}

// Written back, every key the window can give reads as that key again, in a script and on a key
// file's line alike (where a line end is no key and # would begin a comment).
TEST(KeyScript, KeyScriptTextReadsBackAsTheSameKey) {
    struct Case {
        std::string key;
        std::string text;
    };
    std::vector<Case> cases = {
        {"{", "{{"}, {"}", "}"},   {"#", "#"},       {" ", " "},       {"a", "a"},
        {"~", "~"},  {"\t", "\t"}, {"\x7f", "\x7f"}, {"\x01", "\x01"},
    };
    // The blank is written as itself ({space} reads as it too): the recorder names it at line ends.
    for (const NamedKey& k : named_keys) {
        if (k.key() != " ") cases.push_back({k.key(), "{" + std::string(k.name) + "}"});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(key_script_text(c.key), c.text);
        EXPECT_EQ(parse_key_script(key_script_text(c.key)).keys, Keys{c.key}) << c.text;
        const KeyFile file = key_file_script("a" + c.text + "\r\nb" + c.text);
        EXPECT_EQ(parse_key_script(file.script).keys, (Keys{"a", c.key, "b", c.key})) << c.text;
    }
    // No key file can hold these: a line end, an extended key of no name, a key of two characters.
    for (const std::string& key :
         {std::string(), std::string("\n"), std::string("\0X", 2), std::string("ab")}) {
        EXPECT_EQ(key_script_text(key), "") << key;
    }
}

}  // namespace
}  // namespace velmarin
