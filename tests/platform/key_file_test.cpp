// Key files: the key script one step a line, with # comments, line ends that are no keys, and
// faults found on their line; files read whole up to a limit, with the reason when they cannot be.
#include "platform/key_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmarin {
namespace {

TEST(KeyFile, LinesAreJoinedWithoutTheirEndsAndCommentsLeftOut) {
    struct Case {
        std::string text;
        std::string script;
    } const cases[] = {
        {"", ""},
        {"aa", "aa"},
        {"aa\n", "aa"},
        {"# the title screen and the help page\naa\nsin x{esc}\n", "aasin x{esc}"},
        {"aa\r\nsin x\r\n{enter}\r\n", "aasin x{enter}"},  // a file from Windows
        {"a\n\n\nb", "ab"},                                // blank lines press nothing
        {"a # not a comment\n #nor this\n#but this\n", "a # not a comment #nor this"},
        {"a\rb\n", "a\rb"},  // a carriage return inside a line is a key
        {"{{\n{up}", "{{{up}"},
    };
    for (const Case& c : cases) {
        const KeyFile file = key_file_script(c.text);
        EXPECT_EQ(file.error, "") << c.text;
        EXPECT_EQ(file.script, c.script) << c.text;
    }
}

TEST(KeyFile, AFaultNamesItsLine) {
    struct Case {
        std::string text;
        std::size_t line;
        std::string error;
    } const cases[] = {
        {"aa\n# {bad} in a comment is no key\nsin x{hme}\n", 3, "unknown key name {hme}"},
        {"{up\n}\n", 1, "unterminated key name {up"},  // a name never runs into the next line
        {"a\r\n\r\nb{\r\n", 3, "unterminated key name {"},
    };
    for (const Case& c : cases) {
        const KeyFile file = key_file_script(c.text);
        EXPECT_EQ(file.error, c.error) << c.text;
        EXPECT_EQ(file.error_line, c.line) << c.text;
        EXPECT_EQ(file.script, "") << c.text;
    }
}

TEST(KeyFile, ReadsAFileWholeOrSaysWhyNot) {
    const std::filesystem::path dir = ::testing::TempDir();
    const std::filesystem::path path = dir / "key_file_test.keys";
    const std::string written = std::string(200'000, 'x') + "\n# end\n";
    std::ofstream(path, std::ios::binary) << written;
    FileText read = read_file_within(path.string(), key_file_max_bytes);
    EXPECT_EQ(read.error, "");
    EXPECT_FALSE(read.larger);
    EXPECT_EQ(read.text, written);
    std::filesystem::remove(path);
    EXPECT_EQ(read_file_within(path.string(), key_file_max_bytes).error, "No such file or directory");
    EXPECT_EQ(read_file_within(dir.string(), key_file_max_bytes).error, "Is a directory");
}

// Up to the limit a file is read whole; a byte more and it is refused, and an endless device is
// read no further than that byte.
TEST(KeyFile, ReadsNoMoreThanItsLimit) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "key_file_limit.keys";
    constexpr std::size_t limit = 100'000;
    struct Case {
        std::string path;
        std::size_t bytes;  // written to the file first, when it is the test's own
        bool larger;
    } const cases[] = {
        {path.string(), limit, false},
        {path.string(), limit + 1, true},
        {"/dev/zero", 0, true},
        {"/dev/urandom", 0, true},
    };
    for (const Case& c : cases) {
        if (c.path == path.string()) std::ofstream(path, std::ios::binary) << std::string(c.bytes, 'k');
        const FileText read = read_file_within(c.path, limit);
        EXPECT_EQ(read.error, "") << c.path << " " << c.bytes;
        EXPECT_EQ(read.larger, c.larger) << c.path << " " << c.bytes;
        EXPECT_EQ(read.text.size(), c.larger ? 0 : c.bytes) << c.path << " " << c.bytes;
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace velmarin
