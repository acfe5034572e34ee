// velmarin-replay as a program, the built runner started as a process for what only a process
// has: its standard input and output, the limits it runs under, and the exit status it ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/key_file.h"
#include "support/memory_limit.h"
#include "support/replay_support.h"
#include "support/spawned_program.h"

namespace velmarin {
namespace {

namespace fs = std::filesystem;

using testing::read_file;
using testing::read_png;
using testing::RunResult;

// A word for the shell, in single quotes; a single quote inside becomes '\''.
std::string shell_quoted(const std::string& word) {
    std::string q = "'";
    for (const char ch : word) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
}

// Where the program's output goes, and what it runs under.
struct Redirects {
    fs::path out{};
    std::string prefix{};  // a command the runner runs under, such as "timeout 120"
    fs::path in{};         // standard input; nothing (/dev/null) when empty
    bool unread = false;   // standard output a pipe that nobody reads any more
};

class ReplayCommandLine : public testing::ReplayFolder {
protected:
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) found.insert(entry.path().filename().string());
        return found;
    }

    // Runs velmarin-replay through the shell with the arguments, each quoted; the status is -1 when
    // it did not exit by itself (killed by a signal).
    RunResult run(const std::vector<std::string>& args, const Redirects& to = {}) const {
        const fs::path out = to.out.empty() ? file("stdout") : to.out;
        std::string command = to.prefix.empty() ? std::string() : to.prefix + " ";
        command += shell_quoted(VELMARIN_REPLAY);
        for (const std::string& arg : args) command += " " + shell_quoted(arg);
        testing::Spawned how;
        how.argv = {"/bin/sh", "-c", command};
        if (!to.in.empty()) how.in = to.in;
        if (!to.unread) how.out = out;
        how.err = file("stderr");
        RunResult result;
        result.status = testing::run_spawned(how);
        // A device such as /dev/full is no file to read back.
        if (!to.unread && fs::is_regular_file(out)) result.out = read_file(out);
        result.err = read_file(how.err);
        return result;
    }
};

// The program ends with the run's status and prints what the run gives, on the streams it names.
TEST_F(ReplayCommandLine, ThePrintsAndTheStatusAreTheRunsOwn) {
    const std::vector<std::vector<std::string>> cases = {
        {"--keys", "a", "--png", file("a.png")},
        {"--keys", "ab{up}{enter}{esc}zz"},
        {"--keys", "a", "--text", file("no-such-folder/t.txt")},
        {"--bogus"},
        {"--help"},
        {"--version"},
    };
    for (const std::vector<std::string>& args : cases) {
        const RunResult in_process = testing::replay(args);
        const RunResult program = run(args);
        const std::string line = args[0] + (args.size() > 1 ? " " + args[1] : "");
        EXPECT_EQ(program.status, in_process.status) << line;
        EXPECT_EQ(program.out, in_process.out) << line;
        EXPECT_EQ(program.err, in_process.err) << line;
    }
}

// "-" reads the key file from standard input, the same keys as from the file.
TEST_F(ReplayCommandLine, AKeyFileFromStandardInput) {
    std::ofstream(file("lesson.keys"), std::ios::binary) << "# sin x\r\naa\nsin x{down}{down}\n-1{esc}\n";
    const RunResult from_file = testing::replay(
        {"--keys-file", file("lesson.keys"), "--trace", file("file.trace"), "--text", file("file.txt")});
    ASSERT_EQ(from_file.status, 0) << from_file.err;
    const RunResult from_input =
        run({"--keys-file", "-", "--trace", file("in.trace"), "--text", file("in.txt")},
            {.in = file("lesson.keys")});
    EXPECT_EQ(from_input.status, 0) << from_input.err;
    EXPECT_EQ(from_input.out, from_file.out);
    EXPECT_EQ(read_file(file("in.trace")), read_file(file("file.trace")));
    EXPECT_EQ(read_file(file("in.txt")), read_file(file("file.txt")));
}

// A file size limit (ulimit -f, in blocks of 1024 bytes) fails every write past the first 1024
// bytes, as a full disk would, on any machine and for any user. Each output had a good earlier
// file; each must keep it byte for byte, with no partial file beside it.
TEST_F(ReplayCommandLine, AFailedWriteKeepsTheEarlierFileWhole) {
    ASSERT_EQ(run({"--keys", "aa{esc}", "--png", file("graph.png"), "--text", file("graph.txt"), "--trace",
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

    // SIGXFSZ at its default effect, which would end the runner at the first write past the limit:
    // the runner itself makes the write fail with EFBIG instead.
    const RunResult result = run({"--keys", "a", "--png", file("graph.png"), "--text", file("graph.txt"),
                                  "--trace", file("graph.trace"), "--samples", file("graph.csv")},
                                 {.prefix = "sh -c 'ulimit -f 1 && exec \"$0\" \"$@\"'"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "end: waiting\n");
    std::string expected;
    for (const std::string& name : outputs)
        expected += "velmarin-replay: cannot write " + file(name).string() + ": File too large\n";
    EXPECT_EQ(result.err, expected);
    for (std::size_t i = 0; i < outputs.size(); ++i)
        EXPECT_TRUE(read_file(file(outputs[i])) == earlier[i]) << outputs[i] << " was changed";
    EXPECT_EQ(names(), before);
    EXPECT_EQ(read_png(file("graph.png")).width, 640);
}

// /dev/stdout is the runner's own standard output, whatever it is: the file comes first on it,
// then the end line, into a file as into a pipe.
TEST_F(ReplayCommandLine, StandardOutputAsAnOutputFile) {
    ASSERT_EQ(testing::replay({"--keys", "a", "--text", file("help.txt")}).status, 0);
    const std::string expected = read_file(file("help.txt")) + "end: waiting\n";
    ASSERT_EQ(expected.size(), 25u * 81 + 13);
    for (const std::string& prefix : {std::string(), std::string("sh -c '\"$0\" \"$@\" | cat'")}) {
        const RunResult result = run({"--keys", "a", "--text", "/dev/stdout"}, {.prefix = prefix});
        EXPECT_EQ(result.status, 0) << prefix << result.err;
        EXPECT_EQ(result.out, expected) << prefix;
    }
}

// The end line is part of what the runner answers: losing it is a failure, and so is losing the
// answer to --help or --version, on a full device as into a pipe that nobody reads (the runner
// must not die of SIGPIPE). The files are written all the same.
TEST_F(ReplayCommandLine, AFailedStandardOutputIsAnError) {
    const struct Case {
        Redirects to;
        std::string reason;
    } cases[] = {
        {{.out = "/dev/full"}, "No space left on device"},
        {{.unread = true}, "Broken pipe"},
    };
    for (const Case& c : cases) {
        if (!c.to.unread && !fs::exists(c.to.out)) continue;  // no /dev/full here
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{"--keys", "a", "--text", file("t.txt")},
                                                   {"--keys", "aa{up}{enter}{esc}zz"},
                                                   {"--help"},
                                                   {"--version"}}) {
            fs::remove(file("t.txt"));
            const RunResult result = run(args, c.to);
            EXPECT_EQ(result.status, 1) << args[0] << " " << c.reason;
            EXPECT_EQ(result.err, "velmarin-replay: cannot write standard output: " + c.reason + "\n")
                << args[0];
            if (args.size() > 2) {
                EXPECT_EQ(fs::file_size(file("t.txt")), 25u * 81) << c.reason;
            }
        }
    }
    // A closed standard output fails the same way.
    const RunResult closed =
        run({"--version"}, {.out = "/dev/null", .prefix = "sh -c 'exec \"$0\" \"$@\" >&-'"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "velmarin-replay: cannot write standard output: Bad file descriptor\n");
}

// A key file read from standard input is the script too: no output may name the file it comes
// from, by its name, a link or /dev/stdin, and the file stays as it was.
TEST_F(ReplayCommandLine, AScriptFromStandardInputIsNeverWrittenOver) {
    const std::string script = "aasin x{esc}\n";
    std::ofstream(file("s.keys")) << script;
    fs::create_symlink("s.keys", file("link"));
    const struct Case {
        std::vector<std::string> outputs;
        std::string complaint;
    } cases[] = {
        {{"--png", file("s.keys")}, "options '--keys-file' and '--png' name the same file"},
        {{"--text", file("t.txt"), "--trace", file("link")},
         "options '--keys-file' and '--trace' name the same file"},
        {{"--data", "/dev/stdin"}, "options '--keys-file' and '--data' name the same file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--keys-file", "-"};
        args.insert(args.end(), c.outputs.begin(), c.outputs.end());
        const RunResult result = run(args, {.in = file("s.keys")});
        EXPECT_EQ(result.status, 2) << c.complaint;
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "velmarin-replay: " + c.complaint);
        EXPECT_EQ(read_file(file("s.keys")), script) << c.complaint;
        EXPECT_FALSE(fs::exists(file("t.txt"))) << c.complaint;
    }
}

// Some room above the limit: the text read and the program itself.
constexpr int memory_bound_mb = static_cast<int>(key_file_max_mb) * 4;

// Key files without end (/dev/zero, /dev/urandom, a pipe that never closes) and one larger than
// the limit: read no further than the limit and refused, within a memory bound that an input
// read whole would break at once.
TEST_F(ReplayCommandLine, EndlessKeyFilesAreRefusedAtTheLimitWithinBoundedMemory) {
    // A sparse file larger than the limit, which takes no room on the disk.
    const fs::path sparse = file("sparse.keys");
    std::ofstream{sparse};
    fs::resize_file(sparse, key_file_max_bytes + 1);
    const std::string limited = testing::memory_limit_prefix(memory_bound_mb) + " timeout 120";
    struct Case {
        std::string keys_file;
        std::string prefix;
        std::string shown;  // the file as the complaint names it
    } const cases[] = {
        {"/dev/zero", limited, "/dev/zero"},
        {"/dev/urandom", limited, "/dev/urandom"},
        {sparse.string(), limited, sparse.string()},
        {"-", "sh -c '" + limited + " \"$0\" \"$@\" </dev/zero'", "standard input"},
        {"-", "sh -c 'yes | (" + limited + " \"$0\" \"$@\")'", "standard input"},
    };
    for (const Case& c : cases) {
        const RunResult result =
            run({"--keys-file", c.keys_file, "--png", file("never.png")}, {.prefix = c.prefix});
        EXPECT_EQ(result.status, 2) << c.prefix << " " << c.keys_file << ": " << result.err;
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
                  "velmarin-replay: " + c.shown + ": larger than 64 MB")
            << c.prefix;
        EXPECT_EQ(result.out, "") << c.prefix;
        EXPECT_FALSE(fs::exists(file("never.png"))) << c.prefix;
    }
}

}  // namespace
}  // namespace velmarin
