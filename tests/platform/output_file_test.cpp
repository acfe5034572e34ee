// Output files: written whole or not at all, through links to the file they lead to, with the
// earlier file's permissions; and which paths name one file.
#include "files/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/replay_support.h"

namespace velmarin {
namespace {

namespace fs = std::filesystem;

using testing::read_file;

// Each test works in a new folder of its own, so names() can be compared with a complete list of
// expected files.
class OutputFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmarin-output-test-XXXXXX").string();
        // mkdtemp writes the chosen letters over the X's in place, so it needs a writable buffer,
        // and pattern holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const std::string& name) const { return dir_ / name; }
    void make(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the test goes on.
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    // Every name in the folder: a new file that was not committed must leave none behind.
    std::set<std::string> names() const {
        // A set makes the comparison independent of the order in which the folder is listed.
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) found.insert(entry.path().filename().string());
        return found;
    }

    static bool write_whole(const fs::path& path, const std::string& bytes) {
        OutputFile out(path.string());
        // The outcome of the write is not looked at here, since commit() also reports failures
        // from earlier steps.
        out.write(bytes.data(), bytes.size());
        return out.commit();
    }

    fs::path dir_;
};

TEST_F(OutputFiles, ACommittedFileReplacesTheEarlierOneWhole) {
    // The earlier file is longer than the new one, 100,000 bytes against 70,004, so any old tail
    // left behind would show in the comparison.
    make("out.txt", std::string(100'000, 'o'));
    ::chmod(file("out.txt").c_str(), 0640);
    // Larger than the file's buffer, so written both through it and past it.
    const std::string bytes = std::string(70'000, 'n') + "end\n";
    ASSERT_TRUE(write_whole(file("out.txt"), bytes));
    EXPECT_EQ(read_file(file("out.txt")), bytes);
    // This is the 0640 set above. It differs from the 0644 a new file gets under the common umask
    // 022, so keeping the old mode cannot pass by chance there.
    EXPECT_EQ(fs::status(file("out.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), (std::set<std::string>{"out.txt"}));

    ASSERT_TRUE(write_whole(file("new.txt"), "fresh"));
    EXPECT_EQ(read_file(file("new.txt")), "fresh");
    EXPECT_EQ(names(), (std::set<std::string>{"new.txt", "out.txt"}));
}

TEST_F(OutputFiles, AFileNeverCommittedLeavesTheEarlierOneAndNothingElse) {
    make("out.txt", "earlier");
    {
        OutputFile out(file("out.txt").string());
        out.write("partial", 7);
    }
    EXPECT_EQ(read_file(file("out.txt")), "earlier");
    {
        OutputFile out(file("none.txt").string());
        out.write("partial", 7);
    }
    EXPECT_EQ(names(), (std::set<std::string>{"out.txt"}));
}

// The new file's own name is as short whatever the target's: a name as long as the folder takes
// is written, and over an earlier file too.
TEST_F(OutputFiles, NamesAsLongAsTheFolderTakes) {
    for (const std::size_t length : {250, 255}) {
        const std::string name = std::string(length - 4, 'n') + ".txt";
        ASSERT_TRUE(write_whole(file(name), "first")) << length;
        ASSERT_TRUE(write_whole(file(name), "second")) << length;
        EXPECT_EQ(read_file(file(name)), "second") << length;
        EXPECT_EQ(names(), (std::set<std::string>{name})) << length;
        fs::remove(file(name));
    }
}

// A link stays a link: the file it leads to gets the new contents.
TEST_F(OutputFiles, WritesThroughSymbolicLinks) {
    fs::create_directory(file("sub"));
    make("sub/real.txt", "earlier");
    // A relative link target is resolved from the folder holding the link, not from the working
    // directory. The target of dangling does not exist until the write makes it.
    fs::create_symlink("sub/real.txt", file("link"));
    fs::create_symlink("link", file("link-to-link"));
    fs::create_symlink("sub/later.txt", file("dangling"));
    // Both links have to be followed to reach sub/real.txt. Stopping after one step would replace
    // link itself with a plain file, which the is_symlink checks below would catch.
    ASSERT_TRUE(write_whole(file("link-to-link"), "through two links"));
    ASSERT_TRUE(write_whole(file("dangling"), "made where the link leads"));
    EXPECT_TRUE(fs::is_symlink(file("link")));
    EXPECT_TRUE(fs::is_symlink(file("link-to-link")));
    EXPECT_TRUE(fs::is_symlink(file("dangling")));
    EXPECT_EQ(read_file(file("sub/real.txt")), "through two links");
    EXPECT_EQ(read_file(file("sub/later.txt")), "made where the link leads");
}

TEST_F(OutputFiles, FailuresSayWhy) {
    fs::create_directory(file("folder"));
    // Joining an empty part to folder adds a trailing slash, so the third case names the same
    // folder in another spelling.
    struct Case {
        fs::path path;
        std::string reason;
    } const cases[] = {
        {file("folder"), "Is a directory"},
        {file("no-such-folder") / "x.txt", "No such file or directory"},
        {file("folder") / "", "Is a directory"},
    };
    for (const Case& c : cases) {
        OutputFile out(c.path.string());
        // Writing goes ahead although the path cannot be used: the caller need not check before
        // commit(), which returns false and leaves the cause in reason().
        out.write("x", 1);
        EXPECT_FALSE(out.commit()) << c.path;
        EXPECT_EQ(out.reason(), c.reason) << c.path;
    }
    EXPECT_TRUE(fs::is_empty(file("folder")));
}

// A device keeps no earlier contents: it is written as it is, never replaced.
TEST_F(OutputFiles, WritesDevicesDirectly) {
    EXPECT_TRUE(write_whole("/dev/null", "gone"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Where it exists, /dev/full refuses written data as a full disk would, which tests a failure
    // after a successful open.
    if (fs::exists("/dev/full")) {
        OutputFile out("/dev/full");
        out.write("x", 1);
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(out.reason(), "No space left on device");
    }
}

TEST_F(OutputFiles, SameFileThroughAnyPathOrLink) {
    make("a.txt", "a");
    make("b.txt", "b");
    // A hard link is a second name for the same file, so comparing path texts, even with links
    // resolved, would not find the match.
    fs::create_hard_link(file("a.txt"), file("hard.txt"));
    fs::create_symlink("a.txt", file("soft"));
    // later.txt is never created, so dangling and later.txt can be matched just by where they
    // lead, not by an existing file's identity. The same holds for the two spellings of new.txt.
    fs::create_symlink("later.txt", file("dangling"));
    const std::string dir = dir_.string();
    struct Case {
        std::string first;
        std::string second;
        bool same;
    } const cases[] = {
        {dir + "/a.txt", dir + "/a.txt", true},
        {dir + "/a.txt", dir + "/./a.txt", true},
        {dir + "/a.txt", dir + "/hard.txt", true},
        {dir + "/a.txt", dir + "/soft", true},
        {dir + "/dangling", dir + "/later.txt", true},  // both would make later.txt
        {dir + "/new.txt", dir + "//new.txt", true},
        {dir + "/a.txt", dir + "/b.txt", false},
        {dir + "/new.txt", dir + "/b.txt", false},
        {dir + "/new.txt", dir + "/later.txt", false},
        {"/dev/null", "/dev/null", true},
    };
    for (const Case& c : cases) EXPECT_EQ(same_file(c.first, c.second), c.same) << c.first << " " << c.second;
}

}  // namespace
}  // namespace velmarin
