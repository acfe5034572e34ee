// What the runner promises about its files and streams: two options never share a file, a file
// that cannot be written keeps its earlier contents with nothing partial beside it, and a lost
// standard output is an error, never a silent success.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/replay_support.h"

namespace velmarin {
namespace {

namespace fs = std::filesystem;

using testing::read_file;
using testing::read_png;
using testing::RunResult;

class ReplayFiles : public testing::ReplayFolder {
protected:
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) found.insert(entry.path().filename().string());
        return found;
    }
};

// Refused before the run, so neither file is touched.
TEST_F(ReplayFiles, TwoOptionsNamingOneFileAreAUsageError) {
    std::ofstream(file("earlier.txt")) << "earlier";
    std::ofstream(file("lesson.keys")) << "aa\n";
    fs::create_symlink("earlier.txt", file("link"));
    fs::create_hard_link(file("earlier.txt"), file("hard.txt"));
    fs::create_symlink("later.txt", file("dangling"));
    const std::string earlier = file("earlier.txt").string();
    const struct Case {
        std::vector<std::string> args;
        std::string complaint;
    } cases[] = {
        {{"--png", earlier, "--text", earlier}, "options '--png' and '--text' name the same file"},
        {{"--png", earlier, "--trace", file("link")}, "options '--png' and '--trace' name the same file"},
        {{"--samples", file("hard.txt"), "--text", file("./earlier.txt")},
         "options '--text' and '--samples' name the same file"},
        {{"--trace", file("dangling"), "--samples", file("later.txt")},
         "options '--trace' and '--samples' name the same file"},
        {{"--keys-file", file("lesson.keys"), "--text", file("lesson.keys")},
         "options '--keys-file' and '--text' name the same file"},
    };
    for (const Case& c : cases) {
        const RunResult run = replay(c.args);
        EXPECT_EQ(run.status, 2) << c.complaint;
        EXPECT_EQ(run.out, "") << c.complaint;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "velmarin-replay: " + c.complaint);
        EXPECT_EQ(read_file(file("earlier.txt")), "earlier") << c.complaint;
        EXPECT_FALSE(fs::exists(file("later.txt"))) << c.complaint;
    }
    // Different files, and the standard input as the key file, are fine.
    EXPECT_EQ(replay({"--keys-file", "-", "--png", file("a.png"), "--text", file("a.txt")},
                     {.in = file("lesson.keys")})
                  .status,
              0);
}

// A file size limit (ulimit -f, in blocks of 1024 bytes) fails every write past the first 1024
// bytes, as a full disk would, on any machine and for any user. Each output had a good earlier
// file; each must keep it byte for byte, with no partial file beside it.
TEST_F(ReplayFiles, AFailedWriteKeepsTheEarlierFileWhole) {
    ASSERT_EQ(replay({"--keys", "aa{esc}", "--png", file("graph.png"), "--text", file("graph.txt"), "--trace",
                      file("graph.trace"), "--samples", file("graph.csv")})
                  .status,
              0);
    const std::vector<std::string> outputs = {"graph.png", "graph.txt", "graph.trace", "graph.csv"};
    std::vector<std::string> earlier;
    for (const std::string& name : outputs) {
        earlier.push_back(read_file(file(name)));
        ASSERT_GT(earlier.back().size(), 1024u) << name;
    }
    const std::set<std::string> before = names();

    // SIGXFSZ ignored: the write fails with EFBIG instead of killing the runner.
    const RunResult run = replay({"--keys", "a", "--png", file("graph.png"), "--text", file("graph.txt"),
                                  "--trace", file("graph.trace"), "--samples", file("graph.csv")},
                                 {.prefix = "sh -c 'trap \"\" XFSZ; ulimit -f 1 && exec \"$0\" \"$@\"'"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "end: waiting\n");
    std::string expected;
    for (const std::string& name : outputs)
        expected += "velmarin-replay: cannot write " + file(name).string() + ": File too large\n";
    EXPECT_EQ(run.err, expected);
    for (std::size_t i = 0; i < outputs.size(); ++i)
        EXPECT_TRUE(read_file(file(outputs[i])) == earlier[i]) << outputs[i] << " was changed";
    EXPECT_EQ(names(), before);
    EXPECT_EQ(read_png(file("graph.png")).width, 640);
}

// /dev/stdout is the runner's own standard output, whatever it is: the file comes first on it,
// then the end line, into a file as into a pipe.
TEST_F(ReplayFiles, StandardOutputAsAnOutputFile) {
    ASSERT_EQ(replay({"--keys", "a", "--text", file("help.txt")}).status, 0);
    const std::string expected = read_file(file("help.txt")) + "end: waiting\n";
    ASSERT_EQ(expected.size(), 25u * 81 + 13);
    for (const std::string& prefix : {std::string(), std::string("sh -c '\"$0\" \"$@\" | cat'")}) {
        const RunResult run = replay({"--keys", "a", "--text", "/dev/stdout"}, {.prefix = prefix});
        EXPECT_EQ(run.status, 0) << prefix << run.err;
        EXPECT_EQ(run.out, expected) << prefix;
    }
}

// The end line is part of what the runner answers: losing it is a failure, and so is losing the
// answer to --help or --version.
TEST_F(ReplayFiles, AFailedStandardOutputIsAnError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--keys", "a"}, {"--keys", "aa{up}{enter}{esc}zz"}, {"--help"}, {"--version"}}) {
        const RunResult run = replay(args, {.out = "/dev/full"});
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.err, "velmarin-replay: cannot write standard output: No space left on device\n")
            << args[0];
    }
    // A closed standard output fails the same way.
    const RunResult closed =
        replay({"--version"}, {.out = "/dev/full", .prefix = "sh -c 'exec \"$0\" \"$@\" >&-'"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "velmarin-replay: cannot write standard output: Bad file descriptor\n");
}

}  // namespace
}  // namespace velmarin
