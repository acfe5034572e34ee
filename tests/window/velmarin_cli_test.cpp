// The command line of velmarin: --help, --version and --keys-file, anything else a usage error;
// a faulty or endless key file is refused before any window opens.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/memory_limit.h"

namespace velmarin {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs velmarin with the arguments (already quoted for the shell) in the environment given to
// env(1); by default the display is taken away and a video driver named that SDL lacks, so that a
// run which wrongly opened a window fails at once instead of waiting for keys. A hang is cut short
// after a generous while and reported as status 124.
Outcome run_velmarin(const std::string& args,
                     const std::string& environment = "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none") {
    // Files of the test's own: the tests may run side by side.
    const std::filesystem::path dir = ::testing::TempDir();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path out = dir / ("velmarin_cli_" + name + "_out.txt");
    const std::filesystem::path err = dir / ("velmarin_cli_" + name + "_err.txt");
    const std::string command = "env " + environment + " timeout 60 '" VELMARIN_WINDOW_PROGRAM "' " + args +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(VelmarinCommandLine, TakesOnlyHelpVersionAndAKeyFile) {
    struct Case {
        const char* args;
        int status;
        const char* out_starts;  // nullptr: nothing on standard output
        bool usage_on_err;
    };
    const Case cases[] = {
        {"--version", 0, "velmarin " VELMARIN_VERSION "\n", false},
        {"--help", 0, "usage: velmarin [--keys-file FILE] [--help] [--version]\n", false},
        {"--bogus", 2, nullptr, true},
        {"graph.txt", 2, nullptr, true},
        {"''", 2, nullptr, true},
        {"--help --version", 2, nullptr, true},
        {"-h", 2, nullptr, true},
        {"--keys-file", 2, nullptr, true},
        {"--keys-file a.keys --help", 2, nullptr, true},
        {"--keys-file a.keys --keys-file b.keys", 2, nullptr, true},
    };
    for (const Case& c : cases) {
        const Outcome got = run_velmarin(c.args);
        EXPECT_EQ(got.status, c.status) << c.args;
        if (c.out_starts == nullptr) {
            EXPECT_EQ(got.out, "") << c.args;
        } else {
            EXPECT_TRUE(got.out.starts_with(c.out_starts)) << c.args << ": " << got.out;
        }
        EXPECT_EQ(got.err.starts_with("usage: velmarin"), c.usage_on_err) << c.args << ": " << got.err;
    }
}

// A key file that cannot be read or has a faulty line is a usage error with the runner's
// complaint, given before the window is opened: with no display at all, a run that got as far
// as the window would end with status 1 instead. A sound file gets that far.
TEST(VelmarinCommandLine, AFaultyKeyFileIsRefusedBeforeTheWindow) {
    const std::filesystem::path dir = ::testing::TempDir();
    const std::filesystem::path bad = dir / "velmarin_cli_bad.keys";
    const std::filesystem::path good = dir / "velmarin_cli_good.keys";
    std::ofstream(bad) << "# a note\naa\nsin x{dwn}\n";
    std::ofstream(good) << "# a note\naa\nsin x{down}\n";
    const std::filesystem::path missing = dir / "velmarin_cli_missing.keys";
    struct Case {
        std::string args;
        int status;
        std::string err_starts;
    };
    const Case cases[] = {
        {"--keys-file '" + bad.string() + "'", 2,
         "velmarin: " + bad.string() + ":3: unknown key name {dwn}\n"},
        {"--keys-file '" + missing.string() + "'", 2,
         "velmarin: cannot read " + missing.string() + ": No such file or directory\n"},
        {"--keys-file - <'" + bad.string() + "'", 2, "velmarin: standard input:3: unknown key name {dwn}\n"},
        {"--keys-file '" + good.string() + "'", 1, "velmarin: "},
    };
    for (const Case& c : cases) {
        const Outcome got = run_velmarin(c.args);
        EXPECT_EQ(got.status, c.status) << c.args << ": " << got.err;
        EXPECT_TRUE(got.err.starts_with(c.err_starts)) << c.args << ": " << got.err;
        EXPECT_EQ(got.out, "") << c.args;
    }
}

// An endless key file is read no further than the limit and refused, within a memory bound that
// reading it whole would break at once.
TEST(VelmarinCommandLine, AnEndlessKeyFileIsRefusedAtTheLimit) {
    const std::filesystem::path err =
        std::filesystem::path(::testing::TempDir()) / "velmarin_cli_endless_err.txt";
    for (const char* endless : {"--keys-file /dev/zero", "--keys-file - </dev/urandom"}) {
        const std::string command = velmarin::testing::memory_limit_prefix(256) + " timeout 60 '" +
                                    VELMARIN_WINDOW_PROGRAM + "' " + endless + " 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << endless;
        const std::string shown =
            std::string(endless).ends_with("/dev/zero") ? "/dev/zero" : "standard input";
        EXPECT_EQ(slurp(err), "velmarin: " + shown + ": larger than 64 MB\n") << endless;
    }
}

// The answer to --help or --version that cannot be written is an error, not a silent success.
TEST(VelmarinCommandLine, AFailedStandardOutputIsAnError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const std::filesystem::path err =
        std::filesystem::path(::testing::TempDir()) / "velmarin_cli_full_err.txt";
    for (const char* option : {"--help", "--version"}) {
        const std::string command =
            std::string("'" VELMARIN_WINDOW_PROGRAM "' ") + option + " >/dev/full 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << option;
        EXPECT_EQ(slurp(err), "velmarin: cannot write standard output: No space left on device\n") << option;
    }
}

// Without a display SDL would fall back on a driver that draws into memory and run unseen for
// ever: the program must refuse it, say so and end.
TEST(VelmarinCommandLine, WithoutADisplayEndsWithAMessage) {
    const Outcome got = run_velmarin("", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.out, "");
    // (A system library may have complained on a line before.)
    const std::size_t last_line = got.err.rfind('\n', got.err.size() - 2) + 1;  // 0 when one line
    EXPECT_TRUE(got.err.ends_with("\n")) << got.err;
    EXPECT_EQ(got.err.substr(last_line).find("velmarin: cannot open a window: "), 0u) << got.err;
}

}  // namespace
}  // namespace velmarin
